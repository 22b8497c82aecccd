#include "platform/physics/box_collider_2d.h"

#include <cmath>

#include "platform/reflection/reflect.h"

namespace fennec {

void BoxCollider2D::CreateShapes(const ShapeFrame& frame) {
  // A mirrored box is the same box, so only the scale's size counts.
  const Vector2 half{std::fabs(size.x * frame.scale.x) / 2, std::fabs(size.y * frame.scale.y) / 2};
  AddBox(frame.Apply(offset), half, frame.angle);
}

namespace {
const bool kRegistered = RegisterComponent<BoxCollider2D>("BoxCollider2D", [](auto& t) {
  t.template Base<Collider2D>();
  t.Field("size", &BoxCollider2D::size);
});
}  // namespace

}  // namespace fennec
