#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

class Image;
class RectTransform;
class Text;

// The on-screen bar a Stat drives: a fill that follows the value, an optional lagging
// damage trail ("HealthYellow") or leading added-health fill ("AddHealthBoss"), an
// optional number, and a width that can grow with the maximum. It animates on real
// time, so bars keep moving while the game is paused or slowed.
class BarScript : public Component {
 public:
  float fillAmount = 0;      // target fill 0..1, from the last value written
  Ref<Image> content;        // the main fill
  Ref<Text> valueText;       // numeric read-out; shown only when it already holds text
  float lerpSpeed = 0;       // per second, for the fill and the width
  Ref<Image> yellow;         // start: the child "HealthYellow"
  Ref<Image> AddHealthBoss;  // start: the child "AddHealthBoss"
  float MaxValue = 0;
  float InitialMaxValue = 0;
  bool variableWidth = false;
  float initialWidth = 0;         // canvas units, the width while MaxValue equals InitialMaxValue
  float currentWidth = 0;         // target width
  Ref<RectTransform> rTransform;  // start: the bar's own rectangle

  // Shows `value`: the number (when the read-out holds text) and the target fill,
  // value / MaxValue. A MaxValue of 0 gives an empty fill.
  void SetValue(float value);

  // The linear map the fill uses.
  static float Map(float value, float inMax, float inMin, float outMax, float outMin);

  void Start() override;
  void Update() override;
};

}  // namespace fennec
