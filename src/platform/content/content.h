#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/physics/physics_material_2d.h"
#include "platform/reflection/value_type.h"

namespace fennec {

class Engine;
class GameObject;
class Scene;

// $FENNEC_CONTENT when set, else the content folder of the source tree.
std::filesystem::path DefaultContentDirectory();

// The game's content folder: the build list of scenes, and files found by kind and
// name. A name is only ever matched against the files that are there; it is never
// joined into a path, so no name can reach outside the folder.
//
//   content/build.json          {"scenes": ["MainMenu", "1", ...]}
//   content/project.json        layer names, the layer collision matrix, the default
//                               physics material
//   content/scenes/NAME.json    scenes
//   content/templates/NAME.json object templates
class Content {
 public:
  // Templates loading inside each other's loads, far beyond any real content.
  static constexpr size_t kMaxTemplateNesting = 32;

  Content(std::filesystem::path root, Engine& engine);
  ~Content();

  const std::filesystem::path& root() const { return root_; }

  const std::vector<std::string>& buildList() const { return buildList_; }
  // -1 when the scene is not in the build list.
  int BuildIndexOf(std::string_view scene) const;

  // The file `folder/name.extension` when it exists, found in the folder's listing.
  std::optional<std::filesystem::path> Find(std::string_view folder, std::string_view name,
                                            std::string_view extension) const;
  // Every name in `folder` with `extension`, sorted.
  std::vector<std::string> List(std::string_view folder, std::string_view extension) const;

  // The template root object of "templates/NAME.json", loaded on first use, or nullptr
  // when there is no such file or it is broken (the problems inside it are reported to
  // `ctx` when given, else logged, once). Templates never become active;
  // Engine::Instantiate copies them.
  GameObject* Template(std::string_view name, ReadContext* ctx = nullptr);
  // Whether `object` is the root of a template.
  bool IsTemplate(const GameObject& object) const;

  // Problems found in content/build.json and content/project.json.
  const std::vector<ReadContext::Problem>& setupProblems() const { return setupProblems_; }

  // Bit b of entry a is set when layers a and b collide: every pair does unless
  // project.json's "collisionMatrix" lists it under "ignore". Symmetric.
  const std::array<uint32_t, 32>& layerCollisionMasks() const { return collisionMasks_; }
  // The material of colliders that name none: project.json's "physics":
  // {"defaultMaterial": {"friction": 0.4, "bounciness": 0}}, else those numbers.
  const PhysicsMaterial2D& defaultPhysicsMaterial() const { return defaultMaterial_; }

 private:
  void LoadBuildList();
  void LoadProject();
  void LoadCollisionMatrix(const nlohmann::json& matrix);
  void LoadPhysics(const nlohmann::json& physics);
  const std::map<std::string, std::filesystem::path, std::less<>>& Listing(std::string_view folder,
                                                                           std::string_view extension) const;

  std::filesystem::path root_;
  Engine& engine_;
  std::vector<std::string> buildList_;
  std::vector<ReadContext::Problem> setupProblems_;
  std::array<uint32_t, 32> collisionMasks_;
  PhysicsMaterial2D defaultMaterial_;
  mutable std::map<std::string, std::map<std::string, std::filesystem::path, std::less<>>, std::less<>>
      listings_;
  std::unique_ptr<Scene> templates_;
  std::map<std::string, GameObject*, std::less<>> loadedTemplates_;
  std::set<std::string, std::less<>> failedTemplates_;
  std::set<std::string, std::less<>> loading_;
};

}  // namespace fennec
