#include "camera/camera_shake_helper.h"

#include "platform/core/engine.h"
#include "platform/math/mathf.h"

namespace fennec {

void CameraShakeHelper::Shake(float duration, float speed, float magnitude) {
  Engine* engine = Engine::current();
  GameObject* camera = engine != nullptr ? engine->Find("MainCamera") : nullptr;
  if (camera == nullptr || camera->componentCount() == 0) return;
  camera->component(0).StartSequence(Run(camera->transform(), duration, speed, magnitude));
}

Sequence CameraShakeHelper::Run(Transform& camera, float duration, float speed, float magnitude) {
  const Time& time = camera.gameObject().engine().time();
  Vector3 applied;
  float elapsed = 0;
  while (elapsed < duration) {
    elapsed += time.deltaTime;
    const float fade = Mathf::Clamp01(elapsed / duration * 2 - 1);
    const float m = magnitude * (1 - fade);
    const float t = static_cast<float>(time.time) * speed;
    const Vector3 offset{m * Mathf::PerlinNoise(t, 1) - m / 2, m * Mathf::PerlinNoise(1, t) - m / 2, 0};
    camera.SetPosition(camera.position() + offset);
    applied = offset;
    co_await NextFrame();
    camera.SetPosition(camera.position() - applied);
    applied = {};
  }
}

}  // namespace fennec
