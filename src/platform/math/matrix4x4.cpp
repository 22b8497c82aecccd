#include "platform/math/matrix4x4.h"

#include <cmath>

namespace fennec {
namespace {

constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  return {rotation * Vector3{scale.x, 0, 0}, rotation * Vector3{0, scale.y, 0},
          rotation * Vector3{0, 0, scale.z}, position};
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  return {MultiplyVector(o.x), MultiplyVector(o.y), MultiplyVector(o.z), MultiplyPoint(o.t)};
}

float Matrix4x4::Determinant() const { return Dot(x, Cross(y, z)); }

std::optional<Matrix4x4> Matrix4x4::Inverse() const {
  const float det = Determinant();
  // Relative to the axes' sizes, so that tiny objects still invert.
  const float size = Dot(x, x) * Dot(y, y) * Dot(z, z);
  if (!std::isfinite(det) || det * det <= 1e-12f * size || size == 0) return std::nullopt;
  // The rows of the inverse of [x y z] are the cross products of pairs of its columns.
  const Vector3 r0 = Cross(y, z) / det;
  const Vector3 r1 = Cross(z, x) / det;
  const Vector3 r2 = Cross(x, y) / det;
  Matrix4x4 inv;
  inv.x = {r0.x, r1.x, r2.x};
  inv.y = {r0.y, r1.y, r2.y};
  inv.z = {r0.z, r1.z, r2.z};
  inv.t = -inv.MultiplyVector(t);
  return inv;
}

}  // namespace fennec
