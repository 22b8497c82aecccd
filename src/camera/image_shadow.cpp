/*
 * Places, fades and scales a shadow sprite from three downward rays each frame. GroundBelow serves
 * all three and skips hits that IsOwn recognises. The middle ray sets height and alpha and the
 * side rays set the scale, so at a ledge the shadow can vanish though the middle ray hits.
 */
#include "camera/image_shadow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/reflection/reflect.h"
#include "platform/render/sprite_renderer.h"

namespace fennec {

void ImageShadow::Start() {
  for (size_t i = 0; i < gameObject().childCount() && shadowImage == nullptr; ++i)
    shadowImage = gameObject().child(i).GetComponentInChildren<SpriteRenderer>(true);
}

bool ImageShadow::IsOwn(const Collider2D& collider) const {
  // A collider is own if it sits on this object or below it, or if it shares the rigidbody found
  // here or further up, which covers sibling shapes of one body.
  for (const GameObject* o = &collider.gameObject(); o != nullptr; o = o->parent()) {
    if (o == &gameObject()) return true;
  }
  const Rigidbody2D* body = gameObject().GetComponentInParent<Rigidbody2D>();
  return body != nullptr && collider.attachedRigidbody() == body;
}

RaycastHit2D ImageShadow::GroundBelow(Vector2 from) {
  auto* physics = engine().system<PhysicsWorld>();
  // A hit therefore needs a positive maxDistance, which keeps the division in LateUpdate from
  // meeting zero.
  if (physics == nullptr || !(maxDistance > 0)) return {};
  ContactFilter2D ground;
  ground.layerMask = whatIsGround;
  ground.useTriggers = false;
  const int n = physics->RaycastAll(from, {0, -1}, maxDistance, ground, hits_);
  for (int i = 0; i < n; ++i) {
    const RaycastHit2D& hit = hits_[static_cast<size_t>(i)];
    if (!IsOwn(*hit.collider)) return hit;
  }
  return {};
}

void ImageShadow::LateUpdate() {
  SpriteRenderer* shadow = shadowImage.get();
  if (shadow == nullptr) return;
  const Vector2 at = transform().position().xy();
  if (const RaycastHit2D below = GroundBelow(at)) {
    // Ground 1 m below with a maxDistance of 4 gives an alpha of 0.75.
    shadow->color.a = 1 - below.distance / maxDistance;
    shadow->transform().SetLocalPosition({0, -below.distance, 0});
  } else {
    shadow->color.a = 0;
  }
  float scale = 0;
  const RaycastHit2D left = GroundBelow(at + Vector2{-kSideRay, kSideRay});
  const RaycastHit2D right = GroundBelow(at + Vector2{kSideRay, kSideRay});
  if (left && right) {
    // The rays stand 1 m apart, so the rise between their hits is the slope's tangent.
    const float angle = std::atan(std::fabs(left.point.y - right.point.y)) * 180 / std::numbers::pi_v<float>;
    // A rise of 0.5 m is about 26.6 degrees, so a maxAngle of 45 gives a scale of about 0.41. A
    // maxAngle of 0 is kept out of the division: flat ground gives 1, a tilt 0.
    if (maxAngle > 0)
      scale = 1 - std::min(maxAngle, angle) / maxAngle;
    else
      scale = angle > 0 ? 0 : 1;
  }
  shadow->transform().SetLocalScale({scale, scale, scale});
}

namespace {

const bool kRegistered = RegisterComponent<ImageShadow>("ImageShadow", [](auto& t) {
  t.Field("whatIsGround", &ImageShadow::whatIsGround);
  t.Field("maxDistance", &ImageShadow::maxDistance);
  t.Field("maxAngle", &ImageShadow::maxAngle);
  t.Field("shadowImage", &ImageShadow::shadowImage);
});

}  // namespace
}  // namespace fennec
