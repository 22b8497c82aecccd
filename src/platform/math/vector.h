/*
 * Supplies the math code with small value types made of plain floats: vectors, a rotation, a
 * colour and a rectangle. Simple arithmetic is inline here, while trigonometry, quaternion
 * products and colour blending are defined in vector.cpp. Default values are neutral: zero
 * vectors, no rotation, opaque white and an empty rectangle at the origin. Each type's == compares
 * its floats exactly, so it can tell apart results that differ only by rounding.
 */
#pragma once

#include <cmath>

namespace fennec {

// World units are metres; screen and canvas sizes are pixels. y points up in the world.
struct Vector2 {
  float x = 0;
  float y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr bool operator==(const Vector2&) const = default;

  float Length() const { return std::sqrt(x * x + y * y); }
  // Saves the square root when distances are only compared; the limit must then be squared too:
  // (3, 4) gives 25, to be held against 5 * 5.
  constexpr float SqrLength() const { return x * x + y * y; }
  // A length of 1e-5 or less gives the zero vector instead of a division by almost nothing, so
  // callers must expect length 0 as well as 1. (3, 4) gives (0.6, 0.8).
  Vector2 Normalized() const {
    const float l = Length();
    return l > 1e-5f ? Vector2{x / l, y / l} : Vector2{};
  }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0;
  float y = 0;
  float z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Explicit, so that a 2D value does not gain a z of 0 unnoticed.
  constexpr explicit Vector3(Vector2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vector2 xy() const { return {x, y}; }

  constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(const Vector3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vector3& operator-=(const Vector3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr bool operator==(const Vector3&) const = default;

  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Length(); }
  static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  static constexpr Vector3 One() { return {1, 1, 1}; }
};
constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

// Rotation as a unit quaternion. Euler angles are degrees applied in z, x, y order
// (roll about z first, then pitch about x, then yaw about y), the common convention
// of component engines; a 2D game only ever turns about z, and mirrors with y = 180.
struct Quaternion {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 1;

  // q and -q are the same turn but compare unequal here.
  constexpr bool operator==(const Quaternion&) const = default;

  static constexpr Quaternion Identity() { return {}; }
  static Quaternion Euler(const Vector3& degrees);
  static Quaternion AngleAxis(float degrees, const Vector3& axis);
  // Negative angles come back wrapped: a turn of -90 about z reads as 270.
  Vector3 EulerAngles() const;  // each in [0, 360)
  // The conjugate, which undoes the rotation only while the quaternion has unit length.
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
  // The right-hand turn applies first: (a * b) * v equals a * (b * v), up to rounding.
  Quaternion operator*(const Quaternion& o) const;
  Vector3 operator*(const Vector3& v) const;  // rotates v
};

struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;

  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // t is clamped to 0..1, and alpha blends like the other channels.
  static Color Lerp(const Color& a, const Color& b, float t);
};

// An axis-aligned rectangle: x, y is the lower-left corner.
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  constexpr bool operator==(const Rect&) const = default;
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  // Both edges count as inside: with x = 0 and width = 10, a point at 10 is in, so two rectangles
  // side by side share the points on their common edge. A negative width or height contains
  // nothing.
  constexpr bool Contains(Vector2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
};

}  // namespace fennec
