#pragma once

#include "platform/math/vector.h"

namespace fennec {

class Collider2D;

// One hit of a ray or line cast. Empty (false) when nothing was hit. The collider is
// valid for the rest of the frame: nothing is freed before the frame ends.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;       // world, metres
  Vector2 normal;      // unit, out of the surface hit; against the ray for a start inside
  float distance = 0;  // metres from the origin
  float fraction = 0;  // distance as a share of the cast's length

  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace fennec
