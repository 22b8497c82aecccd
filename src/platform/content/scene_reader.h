#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

#include "platform/reflection/value_type.h"

namespace fennec {

class Engine;
class GameObject;
class Scene;

// Builds objects from scene data (docs/scene-format.md). Every problem goes to the
// ReadContext with the file and object path; reading goes on past it, so that one
// run reports them all and a broken field only leaves that field at its default.
//
// A file is bounded so that no data can exhaust the stack or the memory, far beyond any
// real level: its size and its JSON (nesting, values) are checked as it is read, and
// refused whole past them; objects past the depth or the count are left out, reported once.
class SceneReader {
 public:
  static constexpr size_t kMaxFileBytes = size_t{64} << 20;
  // Objects inside each other, counted from the file's roots, template copies included.
  static constexpr int kMaxObjectDepth = 200;
  // Objects and components one file builds, template copies included.
  static constexpr size_t kMaxParts = 100'000;

  SceneReader(Engine& engine, ReadContext& ctx) : engine_(engine), ctx_(ctx) {}

  // The parsed file, or nullopt with the problem reported.
  static std::optional<nlohmann::json> Parse(const std::filesystem::path& file, ReadContext& ctx);

  // Adds the objects of `doc` ({"objects": [...]}) as roots of `scene`, and returns
  // them (the entries that made no object left out). References are left pending in
  // the context.
  std::vector<GameObject*> Build(const nlohmann::json& doc, Scene& scene);
  // Resolves the pending references against `scene`'s roots.
  void ResolveReferences(Scene& scene);

 private:
  // `depth` is 1 for a root of the file.
  GameObject* ReadObject(const nlohmann::json& j, Scene& scene, GameObject* parent, int depth);
  void ReadComponents(const nlohmann::json& list, GameObject& object, bool fromTemplate);
  void ReadComponentFields(const nlohmann::json& j, Component& component);
  // Whether objects down to `deepest` and `parts` more objects and components fit in
  // the file's bounds; false (said once for each bound) when they do not.
  bool Fits(int deepest, size_t parts);

  Engine& engine_;
  ReadContext& ctx_;
  size_t parts_ = 0;
  bool tooDeepReported_ = false;
  bool tooManyReported_ = false;
};

}  // namespace fennec
