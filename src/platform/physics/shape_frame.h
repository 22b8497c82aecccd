#pragma once

#include <cmath>

#include "platform/math/vector.h"
#include "platform/physics/physics_math.h"

namespace fennec {

// Where a collider's own coordinates land on its body: scaled by the collider object's
// world scale, turned by its angle relative to the body, then moved to where that object
// sits on the body. For a collider on the body's own object only the scale is set.
struct ShapeFrame {
  Vector2 scale{1, 1};  // the object's world scale in x and y; negative mirrors
  float angle = 0;      // radians, relative to the body
  Vector2 origin;       // metres, in the body's frame

  Vector2 Apply(Vector2 p) const { return physics::Rotate({p.x * scale.x, p.y * scale.y}, angle) + origin; }

  // Equal within rounding, so that a frame recomputed from world poses each step does
  // not rebuild shapes that did not change.
  bool SameAs(const ShapeFrame& o) const {
    auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-5f * (1 + std::fabs(a)); };
    return near(scale.x, o.scale.x) && near(scale.y, o.scale.y) && near(angle, o.angle) &&
           near(origin.x, o.origin.x) && near(origin.y, o.origin.y);
  }
};

}  // namespace fennec
