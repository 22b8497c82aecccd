/*
 * Shakes the main camera by adding a noise offset each frame and taking the same offset off in the
 * next, so movement made in between is kept.
 */
#include "camera/camera_shake_helper.h"

#include "platform/core/engine.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"

namespace fennec {

void CameraShakeHelper::Shake(float duration, float speed, float magnitude) {
  Camera* camera = Camera::main();
  if (camera == nullptr) return;
  GameObject& eye = camera->gameObject();
  // The object carries at least the Camera, so component 0 exists.
  eye.component(0).StartSequence(Run(eye.transform(), duration, speed, magnitude));
}

Vector3 CameraShakeHelper::NoiseOffset(double time, float speed, float m) {
  const float t = static_cast<float>(time) * speed;
  return {m * Mathf::PerlinNoise(t, 1) - m / 2, m * Mathf::PerlinNoise(1, t) - m / 2, 0};
}

Sequence CameraShakeHelper::Run(Transform& camera, float duration, float speed, float magnitude) {
  const Time& time = camera.gameObject().engine().time();
  float elapsed = 0;
  while (elapsed < duration) {
    elapsed += time.deltaTime;
    // With a duration of 1 s, fade is 0 up to 0.5 s, 0.5 at 0.75 s and 1 at the end.
    const float fade = Mathf::Clamp01(elapsed / duration * 2 - 1);
    const Vector3 offset = NoiseOffset(time.time, speed, magnitude * (1 - fade));
    camera.SetPosition(camera.position() + offset);
    co_await NextFrame();
    camera.SetPosition(camera.position() - offset);
  }
}

}  // namespace fennec
