#include "menus/dont_destroy.h"

#include <string>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/reflection/reflect.h"

namespace fennec {
namespace {

// Shared by every instance, for the life of the program; its Refs read as empty once
// their objects are gone, also those of an engine that has ended.
std::unordered_map<std::string, Ref<GameObject>>& KeptByName() {
  static std::unordered_map<std::string, Ref<GameObject>> kept;
  return kept;
}

GameObject& RootOf(GameObject& object) {
  GameObject* root = &object;
  while (root->parent() != nullptr) root = root->parent();
  return *root;
}

}  // namespace

GameObject* DontDestroy::Kept(std::string_view name) {
  auto& kept = KeptByName();
  const auto it = kept.find(std::string(name));
  return it == kept.end() ? nullptr : it->second.get();
}

void DontDestroy::Awake() {
  GameObject& root = RootOf(gameObject());
  GameObject* kept = Kept(root.name());
  if (kept != nullptr && kept != &root) {
    // Asleep at once, so that none of its components takes part in this frame.
    root.SetActive(false);
    engine().Destroy(&root);
    return;
  }
  KeptByName()[root.name()] = &root;
  engine().DontDestroyOnLoad(root);
}

namespace {

const bool kRegistered = RegisterComponent<DontDestroy>("DontDestroy", [](auto&) {});

}  // namespace
}  // namespace fennec
