/*
 * Plays a noise shake around a remembered local position. PlayShake records that position and
 * starts Shake, which writes position plus offset each frame instead of adding to the last one;
 * Update does the same once when test is set.
 */
#include "camera/perlin_shake.h"

#include "camera/camera_shake_helper.h"
#include "platform/core/engine.h"
#include "platform/math/mathf.h"
#include "platform/reflection/reflect.h"

namespace fennec {

void PerlinShake::PlayShake(float /*duration*/, float /*speed*/, float /*magnitude*/, bool returnToInit) {
  returnToInitPos = returnToInit;
  // This is read before the stop: asked afterwards it would be false, and the displaced position
  // would be taken as the origin.
  const bool running = engine().scheduler().IsRunning(shaking_);
  if (running) StopSequence(shaking_);
  if (!running) originalCamPos = transform().localPosition();
  shaking_ = StartSequence(Shake());
}

Sequence PerlinShake::Shake() {
  Transform& self = transform();
  float elapsed = 0;
  while (elapsed < duration) {
    // Depth is read anew each frame, so a change made to z during the shake is kept, while x and y
    // are overwritten.
    originalCamPos.z = self.localPosition().z;
    elapsed += time().deltaTime;
    // In the last pass elapsed has reached duration, so fade is 1 and the offset zero.
    const float fade = Mathf::Clamp01(elapsed / duration * 2 - 1);
    const Vector3 offset = CameraShakeHelper::NoiseOffset(time().time, speed, magnitude * (1 - fade));
    self.SetLocalPosition({originalCamPos.x + offset.x, originalCamPos.y + offset.y, originalCamPos.z});
    co_await NextFrame();
  }
  if (returnToInitPos) self.SetLocalPosition(originalCamPos);
}

void PerlinShake::Update() {
  if (!test) return;
  test = false;
  PlayShake(duration, speed, magnitude, true);
}

namespace {

const bool kRegistered = RegisterComponent<PerlinShake>("PerlinShake", [](auto& t) {
  t.Field("duration", &PerlinShake::duration);
  t.Field("speed", &PerlinShake::speed);
  t.Field("magnitude", &PerlinShake::magnitude);
  t.Field("test", &PerlinShake::test);
  t.Field("originalCamPos", &PerlinShake::originalCamPos);
  t.Field("returnToInitPos", &PerlinShake::returnToInitPos);
  // For level data and buttons: the component's own shake, back to where it began.
  t.Operation("PlayShake", [](PerlinShake& s) { s.PlayShake(s.duration, s.speed, s.magnitude, true); });
});

}  // namespace
}  // namespace fennec
