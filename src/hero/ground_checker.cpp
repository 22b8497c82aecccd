#include "hero/ground_checker.h"

#include "platform/core/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/reflection/reflect.h"

namespace fennec {

void GroundChecker::Awake() {
  currentGrounds.reserve(kMaxGrounds);
  physics_ = engine().system<PhysicsWorld>();
}

void GroundChecker::FixedUpdate() {
  currentGrounds.clear();
  if (PhysicsWorld* physics = physics_) {
    ContactFilter2D solid;
    solid.layerMask = whatIsGround;
    solid.useTriggers = false;
    const int n = physics->OverlapCircleAll(transform().position().xy(), radius, solid, found_);
    // Walking up the parents each step costs more than the look itself: the body found
    // is kept while it lives.
    if (!own_) own_ = gameObject().GetComponentInParent<Rigidbody2D>();
    const Rigidbody2D* own = own_.get();
    for (int i = 0; i < n && currentGrounds.size() < kMaxGrounds; ++i) {
      Collider2D& ground = *found_[static_cast<size_t>(i)];
      if (own != nullptr && ground.attachedRigidbody() == own) continue;
      // A one-way platform the hero is rising through is not yet under its feet.
      if (own != nullptr && physics->IsPassingThrough(*own, ground)) continue;
      currentGrounds.emplace_back(&ground.gameObject());
    }
  }
  isGrounded = !currentGrounds.empty();
  currentGround = isGrounded ? currentGrounds.front() : Ref<GameObject>();
}

namespace {

const bool kRegistered = RegisterComponent<GroundChecker>("GroundChecker", [](auto& t) {
  t.Field("isGrounded", &GroundChecker::isGrounded);
  t.Field("currentGround", &GroundChecker::currentGround);
  t.Field("currentGrounds", &GroundChecker::currentGrounds);
  t.Field("whatIsGround", &GroundChecker::whatIsGround);
  t.Field("radius", &GroundChecker::radius);
});

}  // namespace
}  // namespace fennec
