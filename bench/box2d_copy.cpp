#include "box2d_copy.h"

#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"

namespace fennec::bench {
namespace {

// As the engine steps its world.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Each copied shape carries the engine's collider of the shape it copies.
const Collider2D& ColliderOf(const b2Fixture* f) {
  return *reinterpret_cast<const Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

}  // namespace

bool Box2DCopy::Pairing::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  const Collider2D& ca = ColliderOf(a);
  const Collider2D& cb = ColliderOf(b);
  return !physics_.GetIgnoreLayerCollision(ca.gameObject().layer(), cb.gameObject().layer()) &&
         !physics_.GetIgnoreCollision(ca, cb);
}

Box2DCopy::Box2DCopy(PhysicsWorld& physics) : pairing_(physics), world_(physics.box2d().GetGravity()) {
  const b2World& from = physics.box2d();
  world_.SetContactFilter(&pairing_);
  world_.SetAllowSleeping(from.GetAllowSleeping());
  for (const b2Body* b = from.GetBodyList(); b != nullptr; b = b->GetNext()) {
    b2BodyDef def;
    def.type = b->GetType();
    def.position = b->GetPosition();
    def.angle = b->GetAngle();
    def.linearVelocity = b->GetLinearVelocity();
    def.fixedRotation = b->IsFixedRotation();
    def.gravityScale = b->GetGravityScale();
    def.bullet = b->IsBullet();
    b2Body* copy = world_.CreateBody(&def);
    for (const b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
      b2FixtureDef fd;
      fd.shape = f->GetShape();
      fd.friction = f->GetFriction();
      fd.isSensor = f->IsSensor();
      fd.filter = f->GetFilterData();
      fd.userData = const_cast<b2Fixture*>(f)->GetUserData();
      fd.density = 1;
      copy->CreateFixture(&fd);
    }
    b2MassData mass;
    b->GetMassData(&mass);
    copy->SetMassData(&mass);
    if (b->GetType() == b2_dynamicBody) walkers_.push_back(copy);
    if (b->GetType() == b2_kinematicBody) ++kinematic_;
  }
}

void Box2DCopy::Step(int64_t n, float seconds) {
  for (size_t i = 0; i < walkers_.size(); ++i) {
    const float v = ((n / 40 + static_cast<int64_t>(i)) % 2 == 0) ? 3.0f : -3.0f;
    walkers_[i]->SetLinearVelocity({v, walkers_[i]->GetLinearVelocity().y});
  }
  world_.Step(seconds, kVelocityIterations, kPositionIterations);
}

}  // namespace fennec::bench
