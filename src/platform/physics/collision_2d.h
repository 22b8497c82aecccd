#pragma once

#include "platform/math/vector.h"

namespace fennec {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

struct ContactPoint2D {
  Vector2 point;         // world, metres
  Vector2 normal;        // unit, from the other collider toward the receiving one
  float separation = 0;  // metres; negative while the shapes overlap
};

// What a collision callback receives: the pair from the receiving side, with the
// contact points of this step (none on exit).
class Collision2D {
 public:
  Collision2D(Collider2D& collider, Collider2D& otherCollider) : collider_(&collider), own_(&otherCollider) {}

  // The other object's collider, and this object's collider in the pair.
  Collider2D& collider() const { return *collider_; }
  Collider2D& otherCollider() const { return *own_; }
  GameObject& gameObject() const;
  Transform& transform() const;
  Rigidbody2D* rigidbody() const;  // the other collider's body, if it has one

  // The other body's velocity minus this one's, m/s, after the step.
  Vector2 relativeVelocity() const { return relativeVelocity_; }
  int contactCount() const { return contactCount_; }
  const ContactPoint2D& contact(int i) const { return contacts_[i]; }

 private:
  friend class ContactTracker;

  Collider2D* collider_;
  Collider2D* own_;
  Vector2 relativeVelocity_;
  int contactCount_ = 0;
  ContactPoint2D contacts_[2];
};

}  // namespace fennec
