#pragma once

#include "platform/math/vector.h"
#include "platform/tween/tween.h"

namespace fennec {

class Transform;

// Tweens of a transform, started on its engine's TweenSystem with the system's default
// ease and clock. They end quietly when the transform's object is destroyed. Positions
// are world units; the single-axis forms leave the other axes as they are each frame,
// so other code may move those meanwhile.
Tween TweenPosition(Transform& transform, const Vector3& to, float seconds);
Tween TweenPositionX(Transform& transform, float to, float seconds);
Tween TweenPositionY(Transform& transform, float to, float seconds);
Tween TweenLocalPosition(Transform& transform, const Vector3& to, float seconds);
Tween TweenLocalPositionX(Transform& transform, float to, float seconds);
Tween TweenLocalScale(Transform& transform, const Vector3& to, float seconds);

}  // namespace fennec
