#pragma once

#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/sequence/sequence.h"

namespace fennec {

// A rough shake of the object it sits on: for `duration` seconds of game time the
// object jumps to a random point within ±magnitude of where the shake found it, at full
// strength for three quarters of the time, then back. Positions are local, as with
// PerlinShake.
class RandomShake : public Component {
 public:
  float duration = 0.5f;   // seconds
  float magnitude = 0.1f;  // the largest offset on each axis, metres
  bool test = false;       // cleared each frame; it starts nothing

  // Starts the shake over. A shake started while one runs keeps the position the first
  // one found, and the object returns there.
  void PlayShake();

  void Update() override;

 private:
  Sequence Shake();

  Vector3 origin_;  // where the running shake found the object
  SequenceHandle shaking_;
};

}  // namespace fennec
