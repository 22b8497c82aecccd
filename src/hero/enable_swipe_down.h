#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

struct FieldInfo;
class SwipeDown;
struct TypeInfo;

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
  bool Activated() const;

  const FieldInfo* activated_ = nullptr;
  const TypeInfo* declaring_ = nullptr;
};

}  // namespace fennec
