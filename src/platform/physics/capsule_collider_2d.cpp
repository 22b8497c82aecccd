#include "platform/physics/capsule_collider_2d.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_math.h"
#include "platform/reflection/reflect.h"

namespace fennec {

void CapsuleCollider2D::CreateShapes(const ShapeFrame& frame) {
  // Built as a box with a circle on each end (Box2D has no capsule shape).
  const float width = std::fabs(size.x * frame.scale.x);
  const float height = std::fabs(size.y * frame.scale.y);
  const bool vertical = direction != CapsuleDirection2D::Horizontal;
  const float radius = (vertical ? width : height) / 2;
  const float half = std::max(0.0f, (vertical ? height : width) / 2 - radius);
  const Vector2 center = frame.Apply(offset);
  if (half <= 0) {
    AddCircle(center, radius);
    return;
  }
  const Vector2 axis = physics::Rotate(vertical ? Vector2{0, half} : Vector2{half, 0}, frame.angle);
  AddBox(center, vertical ? Vector2{radius, half} : Vector2{half, radius}, frame.angle);
  AddCircle(center + axis, radius);
  AddCircle(center - axis, radius);
}

namespace {
const bool kRegistered = RegisterEnum<CapsuleDirection2D>("CapsuleDirection2D",
                                                          {{"Vertical", CapsuleDirection2D::Vertical},
                                                           {"Horizontal", CapsuleDirection2D::Horizontal}}) &&
                         RegisterComponent<CapsuleCollider2D>("CapsuleCollider2D", [](auto& t) {
                           t.template Base<Collider2D>();
                           t.Field("size", &CapsuleCollider2D::size);
                           t.Field("direction", &CapsuleCollider2D::direction);
                         });
}  // namespace

}  // namespace fennec
