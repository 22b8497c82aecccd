#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

// On a repeatable switch: each use closes its open doors and opens its closed ones, in
// order, showing the switch's target after each.
class OpenFewDoors : public Component {
 public:
  std::vector<Ref<GameObject>> Doors;  // level data: objects with a DoorController

  void OpenDoors();
};

}  // namespace fennec
