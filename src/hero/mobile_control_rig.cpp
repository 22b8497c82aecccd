/*
 * Remembers the rig that woke last, so that other code reaches the on-screen buttons without a
 * search, and switches single buttons on or off.
 */
#include "hero/mobile_control_rig.h"

#include "platform/reflection/reflect.h"
#include "platform/ui/button.h"
#include "platform/ui/touch_control.h"

namespace fennec {

Ref<MobileControlRig> MobileControlRig::Current;

void MobileControlRig::Awake() { Current = this; }

void MobileControlRig::SetButtonEnabled(GameObject* button, bool enabled) {
  if (button == nullptr) return;
  // The two parts are independent: the flag governs the Button, while the handler is switched as a
  // whole component. An object with only one of them is still served.
  if (auto* b = button->GetComponent<Button>()) b->interactable = enabled;
  if (auto* handler = button->GetComponent<TouchControl>()) handler->SetEnabled(enabled);
}

namespace {

const bool kRegistered = RegisterComponent<MobileControlRig>("MobileControlRig", [](auto& t) {
  using M = MobileControlRig;
  t.Field("Left", &M::Left);
  t.Field("Right", &M::Right);
  t.Field("Jump", &M::Jump);
  t.Field("Attack", &M::Attack);
  t.Field("Activate", &M::Activate);
  t.Field("Down", &M::Down);
  t.Field("RangeAttack", &M::RangeAttack);
  t.Field("Pause", &M::Pause);
});

}  // namespace
}  // namespace fennec
