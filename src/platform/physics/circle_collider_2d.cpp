#include "platform/physics/circle_collider_2d.h"

#include <algorithm>
#include <cmath>

#include "platform/reflection/reflect.h"

namespace fennec {

void CircleCollider2D::CreateShapes(const ShapeFrame& frame) {
  const float scale = std::max(std::fabs(frame.scale.x), std::fabs(frame.scale.y));
  AddCircle(frame.Apply(offset), radius * scale);
}

namespace {
const bool kRegistered = RegisterComponent<CircleCollider2D>("CircleCollider2D", [](auto& t) {
  t.template Base<Collider2D>();
  t.Field("radius", &CircleCollider2D::radius);
});
}  // namespace

}  // namespace fennec
