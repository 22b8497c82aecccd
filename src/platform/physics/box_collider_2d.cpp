/*
 * Passes the box's centre and half-axes through the frame, so scale, rotation and skew reach the
 * shape, and registers the component for reflection.
 */
#include "platform/physics/box_collider_2d.h"

#include "platform/reflection/reflect.h"

namespace fennec {

void BoxCollider2D::CreateShapes(const ShapeFrame& frame) {
  AddBoxAlong(frame.Apply(offset), frame.ApplyVector({size.x / 2, 0}), frame.ApplyVector({0, size.y / 2}));
}

namespace {
const bool kRegistered = RegisterComponent<BoxCollider2D>("BoxCollider2D", [](auto& t) {
  t.template Base<Collider2D>();
  t.Field("size", &BoxCollider2D::size);
});
}  // namespace

}  // namespace fennec
