#include "platform/physics/edge_collider_2d.h"

#include "platform/reflection/reflect.h"

namespace fennec {

void EdgeCollider2D::CreateShapes(const ShapeFrame& frame) {
  // One two-sided edge per segment: Box2D's chain shape collides from one side only.
  const std::span<const Vector2> line = Limited(points, kMaxPoints);
  for (size_t i = 0; i + 1 < line.size(); ++i)
    AddEdge(frame.Apply(line[i] + offset), frame.Apply(line[i + 1] + offset));
}

namespace {
const bool kRegistered = RegisterComponent<EdgeCollider2D>("EdgeCollider2D", [](auto& t) {
  t.template Base<Collider2D>();
  t.Field("points", &EdgeCollider2D::points);
});
}  // namespace

}  // namespace fennec
