/*
 * Polls the activator found at the start and, on the first frame it reads activated, enables the
 * linked SwipeDown and stops polling.
 */
#include "hero/enable_swipe_down.h"

#include "hero/swipe_down.h"
#include "mechanisms/activate_object.h"
#include "platform/reflection/reflect.h"

namespace fennec {

void EnableSwipeDown::Start() { activator = GetComponent<ActivateObject>(); }

void EnableSwipeDown::Update() {
  if (isOpen) return;
  const ActivateObject* lever = activator.get();
  canOpen = lever != nullptr && lever->activated;
  if (!canOpen) return;
  // Set before the platform is looked up, so a missing platform ends the polling too, and an
  // activator that goes back closes nothing.
  isOpen = true;
  if (SwipeDown* platform = swipeDownToEnable.get()) platform->SetEnabled(true);
}

namespace {

const bool kRegistered = RegisterComponent<EnableSwipeDown>("EnableSwipeDown", [](auto& t) {
  t.Field("activator", &EnableSwipeDown::activator);
  t.Field("swipeDownToEnable", &EnableSwipeDown::swipeDownToEnable);
  t.Field("isOpen", &EnableSwipeDown::isOpen);
  t.Field("canOpen", &EnableSwipeDown::canOpen);
});

}  // namespace
}  // namespace fennec
