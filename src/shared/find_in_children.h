#pragma once

#include <string_view>

namespace fennec {

class GameObject;

// The first object among `object` and its descendants (depth-first, in child order)
// whose name is `name`; nullptr when there is none or `object` is null.
GameObject* FindInChildren(GameObject* object, std::string_view name);

}  // namespace fennec
