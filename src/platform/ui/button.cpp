/*
 * Turns a click routed here by the event system into onClick; a button that is not interactable
 * drops it.
 */
#include "platform/ui/button.h"

#include "platform/reflection/reflect.h"

namespace fennec {

void Button::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) onClick.Invoke();
}

namespace {

const bool kRegistered = RegisterComponent<Button>("Button", [](auto& t) {
  t.template Base<Selectable>();
  t.Field("onClick", &Button::onClick);
});

}  // namespace
}  // namespace fennec
