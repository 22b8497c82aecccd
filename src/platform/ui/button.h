#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace fennec {

// A widget that calls onClick when a pointer pressed on it is released over it, while
// it responds (see Selectable).
class Button final : public Selectable {
 public:
  Button() : Selectable(kClick) {}

  UiEvent<> onClick;

  void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace fennec
