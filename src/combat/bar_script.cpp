/*
 * Turns each value written to the bar into a target fill, then moves the images toward that target
 * over the following frames. SetValue stores the target and rewrites the number; Update moves the
 * fill in one of three ways, chosen by which extra image Start found. MaxValue has to be up to
 * date before SetValue runs, because the target is worked out at that moment and a later change of
 * the maximum does not recompute it.
 */
#include "combat/bar_script.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/reflection/reflect.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "shared/find_in_children.h"
#include "shared/number_text.h"

namespace fennec {

float BarScript::Map(float value, float inMax, float inMin, float outMax, float outMin) {
  return (value - inMin) * (outMax - outMin) / (inMax - inMin) + outMin;
}

void BarScript::SetValue(float value) {
  if (Text* t = valueText.get(); t != nullptr && !t->text.empty()) t->text = FloatText(value);
  // The ends are passed in swapped pairs, 0 as inMax and MaxValue as inMin, which describes the
  // same line: 30 of 120 gives (30 - 120) * (0 - 1) / (0 - 120) + 1 = 0.25.
  fillAmount = Map(value, 0, MaxValue, 0, 1);
  // A maximum of 0 divides by zero; an empty bar is the honest picture of it.
  if (!std::isfinite(fillAmount)) fillAmount = 0;
}

void BarScript::Start() {
  auto childImage = [this](const char* name) -> Image* {
    GameObject* o = FindInChildren(&gameObject(), name);
    return o != nullptr ? o->GetComponent<Image>() : nullptr;
  };
  yellow = childImage("HealthYellow");
  AddHealthBoss = childImage("AddHealthBoss");
  rTransform = GetComponent<RectTransform>();
}

void BarScript::Update() {
  // A share of the remaining gap, not a fixed distance: with lerpSpeed 2 and a frame of 0.05 s, a
  // tenth of the gap closes, so the movement slows as it nears the target.
  const float step = time().unscaledDeltaTime * lerpSpeed;
  if (RectTransform* r = rTransform.get(); variableWidth && r != nullptr) {
    // An initial width of 200 with the maximum raised from 100 to 150 gives 300.
    currentWidth = initialWidth * (MaxValue / InitialMaxValue);
    // A first maximum of 0 divides by zero; like the fill, the bar shows nothing then.
    if (!std::isfinite(currentWidth)) currentWidth = 0;
    // The bar's width is its size beyond its anchors: the bars are anchored at a point.
    if (std::fabs(r->sizeDelta.x - currentWidth) > 0.5f)
      r->sizeDelta.x = Mathf::Lerp(r->sizeDelta.x, currentWidth, step);
  }
  Image* fill = content.get();
  if (fill == nullptr) return;
  if (Image* added = AddHealthBoss.get()) {
    // Both images have to match before the work stops, since one jumps to the target at once while
    // the other is still on its way.
    if (fillAmount == fill->fillAmount && fillAmount == added->fillAmount) return;
    fill->fillAmount = Mathf::Lerp(fill->fillAmount, fillAmount, step);
    added->fillAmount = fillAmount;
  } else if (Image* trail = yellow.get()) {
    if (fillAmount == fill->fillAmount && fillAmount == trail->fillAmount) return;
    // The roles are reversed here: the main fill jumps and the yellow image lags, so after a loss
    // the strip between them shows what was lost.
    trail->fillAmount = Mathf::Lerp(trail->fillAmount, fillAmount, step);
    fill->fillAmount = fillAmount;
  } else if (fill->fillAmount != fillAmount) {
    fill->fillAmount = Mathf::Lerp(fill->fillAmount, fillAmount, step);
  }
}

namespace {

const bool kRegistered = RegisterComponent<BarScript>("BarScript", [](auto& t) {
  using B = BarScript;
  t.Field("fillAmount", &B::fillAmount);
  t.Field("content", &B::content);
  t.Field("valueText", &B::valueText);
  t.Field("lerpSpeed", &B::lerpSpeed);
  t.Field("yellow", &B::yellow);
  t.Field("AddHealthBoss", &B::AddHealthBoss);
  t.Field("MaxValue", &B::MaxValue);
  t.Field("InitialMaxValue", &B::InitialMaxValue);
  t.Field("variableWidth", &B::variableWidth);
  t.Field("initialWidth", &B::initialWidth);
  t.Field("currentWidth", &B::currentWidth);
  t.Field("rTransform", &B::rTransform);
  t.Operation("Value", &B::SetValue);
});

}  // namespace
}  // namespace fennec
