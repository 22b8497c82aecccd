/*
 * Jumps the object around origin_, drawing two new random numbers each frame, and puts it back
 * when the time is up.
 */
#include "camera/random_shake.h"

#include "platform/core/engine.h"
#include "platform/math/mathf.h"
#include "platform/reflection/reflect.h"

namespace fennec {

void RandomShake::PlayShake() {
  // Only a fresh shake records origin_, since during a running one the object is displaced.
  const bool running = engine().scheduler().IsRunning(shaking_);
  if (running) StopSequence(shaking_);
  if (!running) origin_ = transform().localPosition();
  shaking_ = StartSequence(Shake());
}

Sequence RandomShake::Shake() {
  Transform& self = transform();
  Random& random = engine().random();
  float elapsed = 0;
  while (elapsed < duration) {
    elapsed += time().deltaTime;
    // With a duration of 0.5 s, fade stays 0 until 0.375 s and is 0.5 at 0.4375 s.
    const float fade = Mathf::Clamp01(elapsed / duration * 4 - 3);
    const float m = magnitude * (1 - fade);
    // A value of 0.75 maps to half of m, and 0 to -m.
    const float rx = random.value(), ry = random.value();
    self.SetLocalPosition({origin_.x + (2 * rx - 1) * m, origin_.y + (2 * ry - 1) * m, origin_.z});
    co_await NextFrame();
  }
  self.SetLocalPosition(origin_);
}

void RandomShake::Update() { test = false; }

namespace {

const bool kRegistered = RegisterComponent<RandomShake>("RandomShake", [](auto& t) {
  t.Field("duration", &RandomShake::duration);
  t.Field("magnitude", &RandomShake::magnitude);
  t.Field("test", &RandomShake::test);
  t.Operation("PlayShake", &RandomShake::PlayShake);
});

}  // namespace
}  // namespace fennec
