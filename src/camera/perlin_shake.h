#pragma once

#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/sequence/sequence.h"

namespace fennec {

// A smooth shake of the object it sits on (a door, a bridge, a boss's strike; on
// "MainCamera", the camera): for `duration` seconds of game time the object stands at
// where the shake found it plus a noise offset, at full strength for the first half and
// fading out over the second. Positions are local, so a shaken child keeps to its parent.
class PerlinShake : public Component {
 public:
  float duration = 0.5f;        // seconds
  float speed = 1;              // how fast the noise moves on the game clock
  float magnitude = 0.1f;       // spread of the offset, metres (each axis within ±magnitude ÷ 2)
  bool test = false;            // set it (level data, `fennec sim`) to shake once, returning
  Vector3 originalCamPos;       // where the running shake found the object
  bool returnToInitPos = true;  // a shake cut short puts the object back

  // Starts the shake over with `returnToInitPos`. It always runs with this component's
  // own duration, speed and magnitude: the first three arguments are not used. A shake
  // started while one runs keeps the position the first one found, so shakes in a row
  // do not walk the object away.
  void PlayShake(float duration, float speed, float magnitude, bool returnToInitPos);

  void Update() override;

 private:
  Sequence Shake();

  SequenceHandle shaking_;
};

}  // namespace fennec
