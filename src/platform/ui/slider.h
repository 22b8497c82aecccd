#pragma once

#include "platform/scene/object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace fennec {

class Image;

// A value between minValue and maxValue, set by code or by pressing and dragging
// along the slider's rectangle (left is minValue). onValueChanged gets the new value
// whenever it changes through the pointer or SetValue; level data sets value without
// raising it.
class Slider final : public Selectable {
 public:
  Slider() : Selectable(kDrag) {}

  float value = 0;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;  // values are rounded to whole numbers
  Ref<Image> fill;            // its fill amount shows the normalized value (optional)
  UiEvent<float> onValueChanged;

  // Clamped to the range (and rounded with wholeNumbers).
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0 at minValue, 1 at maxValue.
  float normalizedValue() const;

  void Awake() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;

 private:
  void SetFromPointer(const PointerEvent& e);
};

}  // namespace fennec
