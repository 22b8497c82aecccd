#pragma once

#include <array>
#include <type_traits>

#include "platform/math/vector.h"

namespace fennec {

// A tweened value of up to four floats: a float, a Vector2, a Vector3 or a Color. Tweens
// blend these componentwise, whatever they stand for.
struct TweenValue {
  std::array<float, 4> v{};

  static TweenValue Of(float x) { return {{x, 0, 0, 0}}; }
  static TweenValue Of(Vector2 p) { return {{p.x, p.y, 0, 0}}; }
  static TweenValue Of(const Vector3& p) { return {{p.x, p.y, p.z, 0}}; }
  static TweenValue Of(const Color& c) { return {{c.r, c.g, c.b, c.a}}; }

  template <class V>
  V As() const {
    if constexpr (std::is_same_v<V, float>) {
      return v[0];
    } else if constexpr (std::is_same_v<V, Vector2>) {
      return {v[0], v[1]};
    } else if constexpr (std::is_same_v<V, Vector3>) {
      return {v[0], v[1], v[2]};
    } else {
      static_assert(std::is_same_v<V, Color>, "tweens move floats, vectors and colours");
      return {v[0], v[1], v[2], v[3]};
    }
  }

  // `a` at 0, `b` at 1.
  static TweenValue Lerp(const TweenValue& a, const TweenValue& b, float t) {
    TweenValue r;
    for (size_t i = 0; i < r.v.size(); ++i) r.v[i] = a.v[i] + (b.v[i] - a.v[i]) * t;
    return r;
  }
};

}  // namespace fennec
