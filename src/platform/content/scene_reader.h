#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "platform/reflection/value_type.h"

namespace fennec {

class Engine;
class GameObject;
class Scene;

// Builds objects from scene data (docs/scene-format.md). Every problem goes to the
// ReadContext with the file and object path; reading goes on past it, so that one
// run reports them all and a broken field only leaves that field at its default.
class SceneReader {
 public:
  SceneReader(Engine& engine, ReadContext& ctx) : engine_(engine), ctx_(ctx) {}

  // The parsed file, or nullopt with the problem reported.
  static std::optional<nlohmann::json> Parse(const std::filesystem::path& file, ReadContext& ctx);

  // Adds the objects of `doc` ({"objects": [...]}) as roots of `scene`. References are
  // left pending in the context.
  void Build(const nlohmann::json& doc, Scene& scene);
  // Resolves the pending references against `scene`'s roots.
  void ResolveReferences(Scene& scene);

 private:
  GameObject* ReadObject(const nlohmann::json& j, Scene& scene, GameObject* parent);
  void ReadComponents(const nlohmann::json& list, GameObject& object, bool fromTemplate);
  void ReadComponentFields(const nlohmann::json& j, Component& component);

  Engine& engine_;
  ReadContext& ctx_;
};

}  // namespace fennec
