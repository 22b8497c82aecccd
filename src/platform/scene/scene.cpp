/*
 * Finds scene objects by path, starting from the roots, and keeps the table of 32 layer names that
 * the layer functions share.
 */
#include "platform/scene/scene.h"

#include <array>

#include "platform/scene/game_object.h"

namespace fennec {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
Scene::~Scene() = default;

// "UI/EnemyHealthBar" splits at the first slash into the root "UI" and the rest for FindChild; a
// path without a slash names a root.
GameObject* Scene::FindPath(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (const auto& r : roots_) {
    if (r->name() != first) continue;
    if (slash == std::string_view::npos) return r.get();
    // Roots may share a name, so when one lacks the rest of the path the search goes on to the
    // next.
    if (GameObject* found = r->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

namespace layers {
namespace {

// The engine's own layers; the game names the rest in its project (content/project.json).
std::array<std::string, 32> BuiltInNames() {
  std::array<std::string, 32> n;
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
  return n;
}

std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = BuiltInNames();
  return names;
}

}  // namespace

void ResetNames() { Names() = BuiltInNames(); }

int NameToLayer(std::string_view name) {
  const auto& n = Names();
  for (int i = 0; i < 32; ++i) {
    if (!n[i].empty() && n[i] == name) return i;
  }
  return -1;
}

// The view points into the table, so it must not be kept past a SetName or ResetNames.
std::string_view LayerToName(int layer) {
  return layer >= 0 && layer < 32 ? std::string_view(Names()[layer]) : std::string_view();
}

void SetName(int layer, std::string name) {
  if (layer >= 0 && layer < 32) Names()[layer] = std::move(name);
}

}  // namespace layers
}  // namespace fennec
