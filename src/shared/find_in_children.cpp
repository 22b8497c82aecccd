/*
 * Searches a tree of objects by recursion, testing an object's own name before its children's and
 * stopping at the first match.
 */
#include "shared/find_in_children.h"

#include "platform/scene/game_object.h"

namespace fennec {

GameObject* FindInChildren(GameObject* object, std::string_view name) {
  if (object == nullptr) return nullptr;
  if (object->name() == name) return object;
  for (size_t i = 0; i < object->childCount(); ++i) {
    if (GameObject* found = FindInChildren(&object->child(i), name)) return found;
  }
  return nullptr;
}

}  // namespace fennec
