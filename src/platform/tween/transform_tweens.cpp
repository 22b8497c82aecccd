/*
 * Starts tweens on a transform by pairing one of its getters with the matching setter. The public
 * functions choose the pair and, for single axes, the coordinate; the templates turn that into a
 * TweenAccess, and Start hands it to the TweenSystem of the engine that the transform's game
 * object belongs to.
 */
#include "platform/tween/transform_tweens.h"

#include "platform/core/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween_system.h"

namespace fennec {
namespace {

Tween Start(Transform& transform, TweenAccess access, const TweenValue& to, float seconds) {
  return transform.gameObject().engine().system<TweenSystem>()->To(access, to, seconds);
}

// The game object is passed as the owner, so the access counts as valid for as long as that object
// exists.
template <auto Get, auto Set>
Tween Whole(Transform& transform, const Vector3& to, float seconds) {
  return Start(transform, PropertyAccess<Get, Set>(transform, transform.gameObject()), TweenValue::Of(to),
               seconds);
}

// One coordinate (0 x, 1 y) of the position that Get and Set reach.
template <auto Get, auto Set, int Axis>
Tween OneAxis(Transform& transform, float to, float seconds) {
  // Neither lambda captures anything, since Get, Set and Axis are template arguments; that lets
  // them convert to the plain function pointers TweenAccess holds.
  auto get = [](const void* p) {
    const Vector3 v = (static_cast<const Transform*>(p)->*Get)();
    return TweenValue::Of(Axis == 0 ? v.x : v.y);
  };
  auto set = [](void* p, const TweenValue& value) {
    auto& t = *static_cast<Transform*>(p);
    // The vector is read afresh on every write and one coordinate replaced. Reusing one kept from
    // the start would undo movement on the other axes.
    Vector3 v = (t.*Get)();
    (Axis == 0 ? v.x : v.y) = value.As<float>();
    (t.*Set)(v);
  };
  return Start(transform, {&transform.gameObject(), &transform, get, set}, TweenValue::Of(to), seconds);
}

}  // namespace

Tween TweenPosition(Transform& transform, const Vector3& to, float seconds) {
  return Whole<&Transform::position, &Transform::SetPosition>(transform, to, seconds);
}

Tween TweenPositionX(Transform& transform, float to, float seconds) {
  return OneAxis<&Transform::position, &Transform::SetPosition, 0>(transform, to, seconds);
}

Tween TweenPositionY(Transform& transform, float to, float seconds) {
  return OneAxis<&Transform::position, &Transform::SetPosition, 1>(transform, to, seconds);
}

Tween TweenLocalPosition(Transform& transform, const Vector3& to, float seconds) {
  return Whole<&Transform::localPosition, &Transform::SetLocalPosition>(transform, to, seconds);
}

Tween TweenLocalPositionX(Transform& transform, float to, float seconds) {
  return OneAxis<&Transform::localPosition, &Transform::SetLocalPosition, 0>(transform, to, seconds);
}

Tween TweenLocalScale(Transform& transform, const Vector3& to, float seconds) {
  return Whole<&Transform::localScale, &Transform::SetLocalScale>(transform, to, seconds);
}

}  // namespace fennec
