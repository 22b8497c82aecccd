#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

class ActivateObject;
class SwipeDown;

// Opens a one-way platform once the activator on the same object (a lever, a switch)
// has been used: the platform's SwipeDown is switched on, once.
class EnableSwipeDown : public Component {
 public:
  Ref<ActivateObject> activator;     // start: the activator on this object
  Ref<SwipeDown> swipeDownToEnable;  // level data
  bool isOpen = false;
  bool canOpen = false;

  void Start() override;
  void Update() override;
};

}  // namespace fennec
