/*
 * Slides the camera after its target, easing x and y separately and leading in the direction the
 * target runs. Awake sorts the screen and scales the view by screenFactor(). Each LateUpdate
 * compares the target with m_LastTargetPosition to set the look-ahead, then stores the new
 * position for the next frame; TakeTargetPosition keeps that position paired with followed_.
 */
#include "camera/camera_2d_follow.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/math/mathf.h"
#include "platform/reflection/reflect.h"
#include "platform/render/camera.h"

namespace fennec {

float Camera2DFollow::screenFactor() const {
  if (screenSize4_3) return kScreen4_3Factor;
  if (screenSize3_2) return kScreen3_2Factor;
  return 1;
}

void Camera2DFollow::Awake() {
  Camera* camera = GetComponent<Camera>();
  const float aspect = camera != nullptr ? camera->aspect() : engine().screen().aspect();
  screenSize4_3 = aspect < kScreen4_3Below;
  screenSize3_2 = !screenSize4_3;
  const float factor = screenFactor();
  // The size is multiplied in place, so a second run would compound the factor: on 4:3, 6 becomes
  // about 8, then 10.7.
  if (camera != nullptr) camera->orthographicSize *= factor;
  if (GameObject* parallax = gameObject().FindChild("SimpleParallax"))
    parallax->transform().SetLocalScale({factor, factor, 1});
}

void Camera2DFollow::Start() {
  TakeTargetPosition();
  // A camera at depth -10 and a target at 0 give -10, which LateUpdate adds back to the target's
  // depth.
  if (GameObject* t = target.get()) m_OffsetZ = transform().position().z - t->transform().position().z;
  // The camera moves in world space; a parent moving under it would move it twice.
  gameObject().SetParent(nullptr);
}

void Camera2DFollow::OnEnable() { TakeTargetPosition(); }

void Camera2DFollow::TakeTargetPosition() {
  followed_ = target;
  if (GameObject* t = target.get()) m_LastTargetPosition = t->transform().position();
}

void Camera2DFollow::LateUpdate() {
  const Time& clock = time();
  if (clock.timeScale == 0) return;
  GameObject* t = target.get();
  if (t == nullptr) return;
  // After this dx is 0, so the jump to a new target counts as standing still.
  if (t != followed_.get()) TakeTargetPosition();
  const Vector3 at = t->transform().position();
  const float dx = at.x - m_LastTargetPosition.x;
  // The threshold is per frame: at 60 frames a second, 0.1 m means 6 m/s.
  if (std::fabs(dx) > lookAheadMoveThreshold) {
    m_LookAheadPos = {lookAheadFactor * (dx > 0 ? 1.0f : -1.0f), 0, 0};
  } else {
    const float left = m_LookAheadPos.Length(), step = clock.deltaTime * lookAheadReturnSpeed;
    // With 3 m left and a step of 0.01, the vector is scaled by 2.99 / 3. A length of 0 takes the
    // first branch, which avoids dividing by zero.
    m_LookAheadPos = left <= step ? Vector3{} : m_LookAheadPos * ((left - step) / left);
  }
  const Vector3 aim = at + m_LookAheadPos + Vector3{0, 0, m_OffsetZ};
  const Vector3 now = transform().position();
  // SmoothDamp updates the velocity it is given, so each axis carries its own from frame to frame;
  // depth is set without smoothing.
  const float x = Mathf::SmoothDamp(now.x, aim.x, m_CurrentVelocityX, dampingX, clock.deltaTime);
  const float y = Mathf::SmoothDamp(now.y, aim.y, m_CurrentVelocityY, dampingY, clock.deltaTime);
  transform().SetPosition({x, y, aim.z});
  m_LastTargetPosition = at;
}

namespace {

const bool kRegistered = RegisterComponent<Camera2DFollow>("Camera2DFollow", [](auto& t) {
  using C = Camera2DFollow;
  t.Field("target", &C::target);
  t.Field("dampingX", &C::dampingX);
  t.Field("dampingY", &C::dampingY);
  t.Field("lookAheadFactor", &C::lookAheadFactor);
  t.Field("lookAheadReturnSpeed", &C::lookAheadReturnSpeed);
  t.Field("lookAheadMoveThreshold", &C::lookAheadMoveThreshold);
  t.Field("m_OffsetZ", &C::m_OffsetZ);
  t.Field("m_LastTargetPosition", &C::m_LastTargetPosition);
  t.Field("m_CurrentVelocityX", &C::m_CurrentVelocityX);
  t.Field("m_CurrentVelocityY", &C::m_CurrentVelocityY);
  t.Field("m_LookAheadPos", &C::m_LookAheadPos);
  t.Field("screenSize4_3", &C::screenSize4_3);
  t.Field("screenSize3_2", &C::screenSize3_2);
});

}  // namespace
}  // namespace fennec
