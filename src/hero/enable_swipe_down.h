#pragma once

#include "hero/activator_flag.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

class SwipeDown;

// Opens a one-way platform once the activator on the same object (a lever, a switch)
// has been used: the platform's SwipeDown is switched on, once.
class EnableSwipeDown : public Component {
 public:
  // start: the first component on this object with a bool field "activated"
  Ref<Component> activator;
  Ref<SwipeDown> swipeDownToEnable;  // level data
  bool isOpen = false;
  bool canOpen = false;

  void Start() override;
  void Update() override;

 private:
  ActivatorFlag activated_;
};

}  // namespace fennec
