#include "platform/physics/capsule_collider_2d.h"

#include <algorithm>
#include <cmath>

#include "platform/reflection/reflect.h"

namespace fennec {

void CapsuleCollider2D::CreateShapes(const ShapeFrame& frame) {
  // Built as a box with a circle on each end (Box2D has no capsule shape), along the
  // axis the frame gives the capsule's length; a mirror does not change it.
  const float width = std::fabs(size.x) * frame.x.Length();
  const float height = std::fabs(size.y) * frame.y.Length();
  const bool vertical = direction != CapsuleDirection2D::Horizontal;
  const float radius = (vertical ? width : height) / 2;
  const float half = std::max(0.0f, (vertical ? height : width) / 2 - radius);
  const Vector2 center = frame.Apply(offset);
  if (half <= 0) {
    AddCircle(center, radius);
    return;
  }
  const Vector2 along = (vertical ? frame.y : frame.x).Normalized();
  const Vector2 across{-along.y, along.x};
  AddBoxAlong(center, along * half, across * radius);
  AddCircle(center + along * half, radius);
  AddCircle(center - along * half, radius);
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
