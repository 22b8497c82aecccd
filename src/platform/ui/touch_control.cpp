/*
 * Turns presses on a control into virtual button and axis input by counting the pointers that hold
 * it. Only the first press and the last release reach VirtualInput; disabling the control forces
 * that release early.
 */
#include "platform/ui/touch_control.h"

#include "platform/core/engine.h"
#include "platform/input/virtual_input.h"
#include "platform/reflection/reflect.h"

namespace fennec {

void TouchControl::OnPointerDown(const PointerEvent&) {
  // The old count is tested, so a second finger is counted but does not press again.
  if (holders_++ > 0) return;
  auto* input = engine().system<VirtualInput>();
  if (input == nullptr) return;
  if (!buttonName.empty()) input->PressButton(buttonName);
  if (!axisName.empty()) input->SetAxis(axisName, axisValue);
}

void TouchControl::OnPointerUp(const PointerEvent&) {
  // With two fingers down, the first lift leaves 1 and returns, and the second releases. A lift
  // after OnDisable finds 0 and is ignored, so the count never goes negative.
  if (holders_ == 0 || --holders_ > 0) return;
  Release();
}

void TouchControl::OnDisable() {
  if (holders_ == 0) return;
  holders_ = 0;
  Release();
}

void TouchControl::Release() {
  auto* input = engine().system<VirtualInput>();
  if (input == nullptr) return;
  if (!buttonName.empty()) input->ReleaseButton(buttonName);
  // Another control may have set the axis since (the other direction); leave it then.
  if (!axisName.empty() && input->VirtualAxis(axisName) == axisValue) input->SetAxis(axisName, 0);
}

namespace {

const bool kRegistered = RegisterComponent<TouchControl>("TouchControl", [](auto& t) {
  t.Field("buttonName", &TouchControl::buttonName);
  t.Field("axisName", &TouchControl::axisName);
  t.Field("axisValue", &TouchControl::axisValue);
  t.Property("pressed", &TouchControl::pressed);
});

}  // namespace
}  // namespace fennec
