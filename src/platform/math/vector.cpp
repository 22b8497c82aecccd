#include "platform/math/vector.h"

#include <algorithm>
#include <numbers>

namespace fennec {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f - 1e-4f) d = 0;
  return d;
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
  const float len = axis.Length();
  if (len < 1e-6f) return Identity();
  const float half = degrees * kDegToRad * 0.5f;
  const float s = std::sin(half) / len;
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(const Vector3& degrees) {
  // Applied z first, then x, then y: q = qy * qx * qz.
  const Quaternion qx = AngleAxis(degrees.x, {1, 0, 0});
  const Quaternion qy = AngleAxis(degrees.y, {0, 1, 0});
  const Quaternion qz = AngleAxis(degrees.z, {0, 0, 1});
  return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
  // Inverse of Euler() for the z-x-y order: the rotation matrix of qy*qx*qz has
  // m21 = -sin(x), so pitch comes first, then yaw and roll from the remaining terms.
  const float m21 = 2 * (y * z - w * x);
  const float sx = std::clamp(-m21, -1.0f, 1.0f);
  float ex, ey, ez;
  if (std::fabs(sx) < 0.99999f) {
    ex = std::asin(sx);
    ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
    ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
  } else {
    // Gimbal lock: fold all of the remaining turn into y.
    ex = sx > 0 ? std::numbers::pi_v<float> / 2 : -std::numbers::pi_v<float> / 2;
    ey = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
    ez = 0;
  }
  return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(const Vector3& v) const {
  // v' = v + 2w(u x v) + 2u x (u x v), u = (x, y, z)
  const Vector3 u{x, y, z};
  const Vector3 t{2 * (u.y * v.z - u.z * v.y), 2 * (u.z * v.x - u.x * v.z), 2 * (u.x * v.y - u.y * v.x)};
  return {v.x + w * t.x + (u.y * t.z - u.z * t.y), v.y + w * t.y + (u.z * t.x - u.x * t.z),
          v.z + w * t.z + (u.x * t.y - u.y * t.x)};
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace fennec
