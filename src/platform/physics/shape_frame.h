#pragma once

#include <cmath>

#include "platform/math/vector.h"

namespace fennec {

// Where a collider's own coordinates land on its body: the part of the collider
// object's transform matrix that the 2D world sees (where its x and y axes land in x
// and y, with every scale, mirror and turn above it), taken into the body's frame. For
// a collider on the body's own object `origin` is 0 and, for an object that only turns
// about z, the axes are its scale.
struct ShapeFrame {
  Vector2 x{1, 0};  // the collider's own x axis on the body, metres per unit
  Vector2 y{0, 1};
  Vector2 origin;  // metres, in the body's frame

  Vector2 Apply(Vector2 p) const { return ApplyVector(p) + origin; }
  Vector2 ApplyVector(Vector2 v) const { return x * v.x + y * v.y; }
  // Mirrored shapes come out wound the other way round.
  bool Mirrors() const { return x.x * y.y - x.y * y.x < 0; }

  // Equal within rounding, so that a frame recomputed from world poses each step does
  // not rebuild shapes that did not change.
  bool SameAs(const ShapeFrame& o) const {
    auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-5f * (1 + std::fabs(a)); };
    return near(x.x, o.x.x) && near(x.y, o.x.y) && near(y.x, o.y.x) && near(y.y, o.y.y) &&
           near(origin.x, o.origin.x) && near(origin.y, o.origin.y);
  }
};

}  // namespace fennec
