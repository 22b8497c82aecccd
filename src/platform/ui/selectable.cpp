/*
 * Lets a press select the widget only when its own flag and its canvas groups allow it. Which
 * object is selected lives in the event system, so the widget has no flag of its own to keep in
 * step.
 */
#include "platform/ui/selectable.h"

#include "platform/core/engine.h"
#include "platform/reflection/reflect.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"

namespace fennec {

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::AllowInteraction(gameObject());
}

void Selectable::Select() {
  // Without an EventSystem this does nothing, and selected() stays false.
  if (auto* events = engine().system<EventSystem>()) events->SetSelectedGameObject(&gameObject());
}

bool Selectable::selected() const {
  const auto* events = engine().system<EventSystem>();
  return events != nullptr && events->currentSelectedGameObject() == &gameObject();
}

// A derived widget that overrides this must call it to keep selection on press, as Slider does.
void Selectable::OnPointerDown(const PointerEvent&) {
  if (IsInteractable()) Select();
}

namespace {

const bool kRegistered = RegisterComponent<Selectable>("Selectable", [](auto& t) {
  t.Field("interactable", &Selectable::interactable);
  t.Operation("Select", &Selectable::Select);
});

}  // namespace
}  // namespace fennec
