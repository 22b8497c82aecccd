#pragma once

#include "platform/scene/object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace fennec {

class Graphic;

// An on/off switch: a click flips it. onValueChanged gets the new state whenever it
// changes through a click or SetIsOn; level data sets isOn without raising it.
class Toggle final : public Selectable {
 public:
  Toggle() : Selectable(kClick) {}

  bool isOn = false;
  Ref<Graphic> graphic;  // the check mark: enabled while on (optional)
  UiEvent<bool> onValueChanged;

  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void Awake() override;
  void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace fennec
