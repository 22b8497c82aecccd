#pragma once

#include <box2d/b2_math.h>

#include <cmath>
#include <numbers>

#include "platform/math/vector.h"

// Conversions between the engine's values and Box2D's, and the checks that keep broken
// values out of Box2D: Debian's build keeps its assertions, so a degenerate shape or a
// non-finite number there aborts the whole game instead of failing one object.
namespace fennec::physics {

inline constexpr float kDegToRad = std::numbers::pi_v<float> / 180;
// Coordinates, sizes and speeds beyond this many metres are taken as broken data.
inline constexpr float kMaxCoordinate = 1e6f;

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

inline bool Usable(float v) { return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate; }
inline bool Usable(Vector2 v) { return Usable(v.x) && Usable(v.y); }

// The turn about z, in radians, that a body takes from a rotation: the z of its Euler
// angles (the turn applied first), so an object mirrored with a y turn keeps its tilt.
inline float ZAngle(const Quaternion& q) { return q.EulerAngles().z * kDegToRad; }

inline Vector2 Rotate(Vector2 v, float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace fennec::physics
