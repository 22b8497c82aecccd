#include "platform/physics/edge_collider_2d.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/reflection/reflect.h"
#include "platform/scene/game_object.h"

namespace fennec {

void EdgeCollider2D::CreateShapes(const ShapeFrame& frame) {
  if (points.size() > kMaxPoints) {
    log::Warning("%s: EdgeCollider2D has %zu points; the first %zu are used", gameObject().path().c_str(),
                 points.size(), kMaxPoints);
  }
  // One two-sided edge per segment: Box2D's chain shape collides from one side only.
  const size_t n = std::min(points.size(), kMaxPoints);
  for (size_t i = 0; i + 1 < n; ++i) AddEdge(frame.Apply(points[i] + offset), frame.Apply(points[i + 1] + offset));
}

namespace {
const bool kRegistered = RegisterComponent<EdgeCollider2D>("EdgeCollider2D", [](auto& t) {
  t.template Base<Collider2D>();
  t.Field("points", &EdgeCollider2D::points);
});
}  // namespace

}  // namespace fennec
