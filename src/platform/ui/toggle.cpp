/*
 * Keeps the on/off state and the check mark together by making both change in
 * SetIsOnWithoutNotify, which Awake also runs to bring the mark in line with level data.
 */
#include "platform/ui/toggle.h"

#include "platform/reflection/reflect.h"
#include "platform/ui/graphic.h"

namespace fennec {

void Toggle::Awake() { SetIsOnWithoutNotify(isOn); }

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  if (Graphic* g = graphic.get()) g->SetEnabled(on);
}

void Toggle::SetIsOn(bool on) {
  // Setting the present state raises nothing, so a listener that writes the same state back does
  // not loop.
  if (isOn == on) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) SetIsOn(!isOn);
}

namespace {

const bool kRegistered = RegisterComponent<Toggle>("Toggle", [](auto& t) {
  t.template Base<Selectable>();
  t.Field("isOn", &Toggle::isOn);
  t.Field("graphic", &Toggle::graphic);
  t.Field("onValueChanged", &Toggle::onValueChanged);
  t.Operation("SetIsOn", &Toggle::SetIsOn);
});

}  // namespace
}  // namespace fennec
