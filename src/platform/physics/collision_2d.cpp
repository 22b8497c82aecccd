/*
 * Reaches the other object through its collider, out of line because the header only
 * forward-declares Collider2D.
 */
#include "platform/physics/collision_2d.h"

#include "platform/physics/collider_2d.h"
#include "platform/scene/game_object.h"

namespace fennec {

GameObject& Collision2D::gameObject() const { return collider_->gameObject(); }
Transform& Collision2D::transform() const { return collider_->transform(); }
// Null when that collider stands alone, so callers must check.
Rigidbody2D* Collision2D::rigidbody() const { return collider_->attachedRigidbody(); }

}  // namespace fennec
