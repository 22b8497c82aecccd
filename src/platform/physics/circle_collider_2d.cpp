#include "platform/physics/circle_collider_2d.h"

#include <algorithm>
#include <cmath>

#include "platform/reflection/reflect.h"

namespace fennec {

void CircleCollider2D::CreateShapes(const ShapeFrame& frame) {
  // A circle stays one: the larger of the two scales (a skewed one would be an ellipse).
  const float scale = std::max(frame.x.Length(), frame.y.Length());
  AddCircle(frame.Apply(offset), radius * scale);
}

namespace {
const bool kRegistered = RegisterComponent<CircleCollider2D>("CircleCollider2D", [](auto& t) {
  t.template Base<Collider2D>();
  t.Field("radius", &CircleCollider2D::radius);
});
}  // namespace

}  // namespace fennec
