/*
 * Passes values from code, the pointer and level data through one step that limits them, rounds
 * them if asked and refreshes the fill image. SetValue wraps that step and raises the event only
 * when the stored result differs. Pointer input becomes a fraction of the rectangle's width first.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/reflection/reflect.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace fennec {

void Slider::Awake() { SetValueWithoutNotify(value); }

float Slider::normalizedValue() const {
  // An empty or reversed range gives 0, which also avoids dividing by zero.
  return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::SetValueWithoutNotify(float v) {
  // Sorted because std::clamp needs low before high, and level data may give the limits reversed.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // NaN and infinities become the lower limit.
  v = std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
  if (wholeNumbers) v = std::round(v);
  value = v;
  if (Image* f = fill.get()) f->fillAmount = normalizedValue();
}

void Slider::SetValue(float v) {
  const float before = value;
  SetValueWithoutNotify(v);
  if (value != before) onValueChanged.Invoke(value);
}

void Slider::SetFromPointer(const PointerEvent& e) {
  if (!IsInteractable()) return;
  const Rect r =
      GetComponent<RectTransform>() != nullptr ? GetComponent<RectTransform>()->canvasRect() : Rect{};
  if (r.width <= 0 || e.scaleFactor <= 0) return;
  // Pixels become canvas units first: x 300 at scaleFactor 2 is 150, which in a rectangle from 100
  // with width 200 is 0.25. A range of 0 to 10 then gives 2.5, or 3 with wholeNumbers.
  const float t = std::clamp((e.position.x / e.scaleFactor - r.x) / r.width, 0.0f, 1.0f);
  SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  // Selection comes first, so the widget is already selected when value listeners run.
  Selectable::OnPointerDown(e);
  SetFromPointer(e);
}

void Slider::OnDrag(const PointerEvent& e) { SetFromPointer(e); }

namespace {

const bool kRegistered = RegisterComponent<Slider>("Slider", [](auto& t) {
  t.template Base<Selectable>();
  t.Field("value", &Slider::value);
  t.Field("minValue", &Slider::minValue);
  t.Field("maxValue", &Slider::maxValue);
  t.Field("wholeNumbers", &Slider::wholeNumbers);
  t.Field("fill", &Slider::fill);
  t.Field("onValueChanged", &Slider::onValueChanged);
  t.Operation("SetValue", &Slider::SetValue);
});

}  // namespace
}  // namespace fennec
