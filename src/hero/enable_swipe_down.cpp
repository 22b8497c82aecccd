#include "hero/enable_swipe_down.h"

#include "hero/swipe_down.h"
#include "platform/reflection/reflect.h"

namespace fennec {

void EnableSwipeDown::Start() {
  activated_.Bind(&gameObject());
  activator = activated_.component();
}

void EnableSwipeDown::Update() {
  if (isOpen) return;
  canOpen = activated_.activated();
  if (!canOpen) return;
  isOpen = true;
  if (SwipeDown* platform = swipeDownToEnable.get()) platform->SetEnabled(true);
}

namespace {

const bool kRegistered = RegisterComponent<EnableSwipeDown>("EnableSwipeDown", [](auto& t) {
  t.Field("swipeDownToEnable", &EnableSwipeDown::swipeDownToEnable);
  t.Field("isOpen", &EnableSwipeDown::isOpen);
  t.Field("canOpen", &EnableSwipeDown::canOpen);
});

}  // namespace
}  // namespace fennec
