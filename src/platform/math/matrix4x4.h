#pragma once

#include <optional>

#include "platform/math/vector.h"

namespace fennec {

// An affine transform of points: what a 4 x 4 matrix with a bottom row of (0, 0, 0, 1)
// holds, kept as its four columns. The first three are the images of the x, y and z
// axes (rotation and scale, a negative scale mirroring), the last the translation.
// Transforms compose them down the hierarchy, so that a parent's scale applies after a
// child's rotation, as it must for mirrored rigs.
struct Matrix4x4 {
  Vector3 x{1, 0, 0};
  Vector3 y{0, 1, 0};
  Vector3 z{0, 0, 1};
  Vector3 t;

  static constexpr Matrix4x4 Identity() { return {}; }
  // Scales, then rotates, then translates.
  static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

  // This transform after `o`: (a * b).MultiplyPoint(p) == a.MultiplyPoint(b.MultiplyPoint(p)).
  Matrix4x4 operator*(const Matrix4x4& o) const;
  constexpr Vector3 MultiplyVector(const Vector3& v) const { return x * v.x + y * v.y + z * v.z; }
  constexpr Vector3 MultiplyPoint(const Vector3& p) const { return MultiplyVector(p) + t; }
  // Negative when the transform mirrors.
  float Determinant() const;
  // Nothing when the transform flattens space (a scale of 0 on some axis).
  std::optional<Matrix4x4> Inverse() const;
};

}  // namespace fennec
