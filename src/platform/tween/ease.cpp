#include "platform/tween/ease.h"

#include <tweeny/easing.h>

#include <algorithm>

#include "platform/reflection/reflect.h"

namespace fennec {
float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // The curves come from the packaged tweening library, evaluated from 0 to 1; the
  // tweens themselves run on the engine's clock.
  using E = tweeny::easing;
  float eased = t;
  switch (ease) {
    case Ease::Linear:
      eased = E::linear.run(t, 0.0f, 1.0f);
      break;
    case Ease::InQuad:
      eased = E::quadraticIn.run(t, 0.0f, 1.0f);
      break;
    case Ease::OutQuad:
      eased = E::quadraticOut.run(t, 0.0f, 1.0f);
      break;
    case Ease::InOutQuad:
      eased = E::quadraticInOut.run(t, 0.0f, 1.0f);
      break;
    case Ease::InCirc:
      eased = E::circularIn.run(t, 0.0f, 1.0f);
      break;
    case Ease::OutCirc:
      eased = E::circularOut.run(t, 0.0f, 1.0f);
      break;
    case Ease::InOutCirc:
      eased = E::circularInOut.run(t, 0.0f, 1.0f);
      break;
  }
  // Square roots and halves can land a hair outside the ends.
  return std::clamp(eased, 0.0f, 1.0f);
}

namespace {

const bool kRegistered = RegisterEnum<Ease>("Ease", {
                                                        {"Linear", Ease::Linear},
                                                        {"InQuad", Ease::InQuad},
                                                        {"OutQuad", Ease::OutQuad},
                                                        {"InOutQuad", Ease::InOutQuad},
                                                        {"InCirc", Ease::InCirc},
                                                        {"OutCirc", Ease::OutCirc},
                                                        {"InOutCirc", Ease::InOutCirc},
                                                    });

}  // namespace
}  // namespace fennec
