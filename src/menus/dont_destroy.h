#pragma once

#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

// Keeps its object's tree across scene loads, once per name: the first object of a
// name that wakes is kept, and any later one of that name (the copy a scene brings
// along, so that it also runs on its own) is removed as it wakes. A kept object that
// has since been destroyed no longer counts.
class DontDestroy : public Component {
 public:
  // The live kept object of that name, or nullptr.
  static GameObject* Kept(std::string_view name);

  void Awake() override;
};

}  // namespace fennec
