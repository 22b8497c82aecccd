#pragma once

#include "platform/sequence/sequence.h"

namespace fennec {

class Transform;

// The game-wide camera shake that hits and explosions ask for.
class CameraShakeHelper {
 public:
  // Shakes "MainCamera" for `duration` seconds: full strength for the first half,
  // fading out over the second; `speed` is how fast the noise moves, `magnitude` the
  // largest offset in metres. Each call starts a shake of its own, run by the first
  // component on the camera. Nothing happens without a camera.
  static void Shake(float duration, float speed, float magnitude);

 private:
  // Each frame's offset is undone at the start of the next, so the camera's follower
  // keeps its own motion.
  static Sequence Run(Transform& camera, float duration, float speed, float magnitude);
};

}  // namespace fennec
