#pragma once

#include "platform/math/vector.h"
#include "platform/sequence/sequence.h"

namespace fennec {

class Transform;

// The game-wide camera shake that hits and explosions ask for.
class CameraShakeHelper {
 public:
  // Shakes the main camera (Camera::main()) for `duration` seconds of game time: full
  // strength for the first half, fading out over the second; `speed` is how fast the
  // noise moves on the game clock, `magnitude` the spread of the offset in metres (each
  // axis moves within ±magnitude ÷ 2). Each call starts a shake of its own, run by the
  // first component on the camera's object, so shakes add up and end with the camera.
  // Nothing happens without a camera.
  static void Shake(float duration, float speed, float magnitude);

  // One frame's offset of a shake of strength `m` (metres) at game time `time`: on each
  // axis m × noise − m ÷ 2, the noise read at time × `speed` across the other axis.
  // PerlinShake moves its object by the same.
  static Vector3 NoiseOffset(double time, float speed, float m);

 private:
  // Each frame's offset is undone at the start of the next, so the camera's follower
  // keeps its own motion.
  static Sequence Run(Transform& camera, float duration, float speed, float magnitude);
};

}  // namespace fennec
