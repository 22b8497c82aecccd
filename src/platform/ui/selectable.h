#pragma once

#include "platform/scene/component.h"
#include "platform/ui/pointer_handler.h"

namespace fennec {

// What buttons, toggles and sliders share: whether they respond, and selection. A
// widget responds when it is interactable and no canvas group above it says otherwise;
// one that does not still catches the pointer (through its graphic) and does nothing.
// Pressing a responsive widget selects it.
class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;

  bool IsInteractable() const;
  // Makes this the event system's selected object.
  void Select();
  bool selected() const;

  void OnPointerDown(const PointerEvent& e) override;

 protected:
  explicit Selectable(uint32_t pointerEvents) : PointerHandler(pointerEvents | kDown) {}
};

}  // namespace fennec
