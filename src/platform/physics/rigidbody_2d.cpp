#include "platform/physics/rigidbody_2d.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_math.h"
#include "platform/physics/physics_world.h"
#include "platform/reflection/reflect.h"

namespace fennec {
namespace {

using physics::FromB2;
using physics::ToB2;
using physics::Usable;

constexpr float kMinMass = 1e-4f;
constexpr float kMaxMass = 1e6f;

b2BodyType TypeOf(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    default:
      return b2_dynamicBody;  // also a number that names no type
  }
}

// Broken numbers from data or code fall back to the defaults, in the field itself.
void Sanitize(float& value, float fallback) {
  if (!Usable(value)) value = fallback;
}

}  // namespace

void Rigidbody2D::OnEnable() {
  if (PhysicsWorld* world = engine().system<PhysicsWorld>()) world->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
  if (world_ != nullptr) world_->RemoveBody(*this);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (body_ == nullptr || !Usable(force)) return;
  ApplyFields();  // a velocity or type written just before counts
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    velocity = applied_.velocity = FromB2(body_->GetLinearVelocity());
  } else {
    body_->ApplyForceToCenter(ToB2(force), true);
  }
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
  if (body_ == nullptr) return transform().position().xy();
  world_->AttachPending();
  return FromB2(body_->GetWorldCenter());
}

Vector2 Rigidbody2D::position() const {
  return body_ != nullptr ? FromB2(body_->GetPosition()) : transform().position().xy();
}

float Rigidbody2D::rotation() const {
  return body_ != nullptr ? body_->GetAngle() / physics::kDegToRad : transform().eulerAngles().z;
}

void Rigidbody2D::CreateBody() {
  Sanitize(mass, 1);
  Sanitize(gravityScale, 1);
  if (!Usable(velocity)) velocity = {};
  const Transform& t = transform();
  Vector2 p = t.position().xy();
  float a = physics::ZAngle(t.rotation());
  if (!Usable(p)) {
    PhysicsWorld::ReportUnusablePosition(gameObject(), p, farReported_);
    p = {};
  }
  if (!std::isfinite(a)) a = 0;
  b2BodyDef def;
  def.type = TypeOf(bodyType);
  def.position = ToB2(p);
  def.angle = a;
  def.linearVelocity = ToB2(velocity);
  def.gravityScale = gravityScale;
  def.fixedRotation = (constraints & RigidbodyConstraints2D::kFreezeRotation) != 0;
  def.enabled = simulated;
  body_ = world_->world_->CreateBody(&def);
  applied_ = {bodyType, mass, gravityScale, constraints, simulated, velocity};
  lastPosition_ = previousPosition_ = p;
  lastAngle_ = previousAngle_ = a;
  between_ = false;
  placedVersion_ = t.version();
  ApplyMass();
  ApplyPositionLock();
}

void Rigidbody2D::DestroyBody() {
  b2World& world = *world_->world_;
  if (lock_ != nullptr) world.DestroyJoint(lock_);
  lock_ = nullptr;
  world.DestroyBody(body_);
  body_ = nullptr;
}

void Rigidbody2D::ApplyFields() {
  const bool velocityWritten = velocity != applied_.velocity;
  bool massChanged = false;
  bool lockChanged = false;
  if (bodyType != applied_.type) {
    applied_.type = bodyType;
    body_->SetType(TypeOf(bodyType));  // Box2D zeroes a static body's velocity
    if (world_ != nullptr) world_->ShapesMoved();
    applied_.velocity = FromB2(body_->GetLinearVelocity());
    if (!velocityWritten) velocity = applied_.velocity;
    massChanged = lockChanged = true;
  }
  if (mass != applied_.mass) {
    Sanitize(mass, 1);
    applied_.mass = mass;
    massChanged = true;
  }
  if (gravityScale != applied_.gravityScale) {
    Sanitize(gravityScale, 1);
    applied_.gravityScale = gravityScale;
    body_->SetGravityScale(gravityScale);
  }
  if (constraints != applied_.constraints) {
    applied_.constraints = constraints;
    const bool fixed = (constraints & RigidbodyConstraints2D::kFreezeRotation) != 0;
    if (fixed != body_->IsFixedRotation()) {
      body_->SetFixedRotation(fixed);
      massChanged = true;
    }
    lockChanged = true;
  }
  if (simulated != applied_.simulated) {
    applied_.simulated = simulated;
    body_->SetEnabled(simulated);
    if (world_ != nullptr) world_->ShapesMoved();
  }
  if (velocity != applied_.velocity) {
    if (Usable(velocity))
      body_->SetLinearVelocity(ToB2(velocity));
    else
      velocity = FromB2(body_->GetLinearVelocity());
    applied_.velocity = velocity;
  }
  if (massChanged) ApplyMass();
  if (massChanged || lockChanged) ApplyPositionLock();
}

void Rigidbody2D::ApplyMass() {
  massDirty_ = false;
  // Box2D recomputes the mass from fixture densities whenever a fixture goes or the
  // type or rotation flag changes, which would give our density-free fixtures a mass of
  // 0 (and no gravity). So after each such change the body gets its mass set here: the
  // level's mass, with the centre and the spread of the shapes' areas.
  if (body_->GetType() != b2_dynamicBody) return;
  double area = 0, cx = 0, cy = 0, inertia = 0;
  for (const Collider2D* c : colliders_) {
    for (const b2Fixture* f : c->fixtures_) {
      // A trigger is a reach (a sword's, a sight's), not a part of the body.
      if (f->IsSensor()) continue;
      b2MassData piece;
      f->GetShape()->ComputeMass(&piece, 1.0f);
      area += piece.mass;
      cx += piece.mass * piece.center.x;
      cy += piece.mass * piece.center.y;
      inertia += piece.I;  // about the body origin
    }
  }
  const double m = std::clamp(mass, kMinMass, kMaxMass);
  b2MassData data;
  data.mass = static_cast<float>(m);
  data.center.SetZero();
  data.I = 0;  // no area (no shapes, or only edges): it cannot turn
  if (area > 0) {
    const double x = cx / area, y = cy / area, c2 = x * x + y * y;
    double central = (inertia - area * c2) * (m / area);
    // Box2D subtracts m·c² again from what it is given, in float, and asserts that a
    // positive inertia is left: keep it clear of that rounding.
    central = std::max({central, m * c2 * 1e-3, m * 1e-6});
    data.center.Set(static_cast<float>(x), static_cast<float>(y));
    data.I = static_cast<float>(central + m * c2);
  }
  body_->SetMassData(&data);
}

void Rigidbody2D::ApplyPositionLock() {
  b2World& world = *world_->world_;
  if (lock_ != nullptr) world.DestroyJoint(lock_);
  lock_ = nullptr;
  const int axes = applied_.constraints &
                   (RigidbodyConstraints2D::kFreezePositionX | RigidbodyConstraints2D::kFreezePositionY);
  if (axes == 0 || body_->GetType() != b2_dynamicBody) return;
  // Box2D has no per-axis lock, so a joint to a static anchor holds the centre of mass
  // on a line (a wheel joint, free along it) or at a point (a revolute joint); being a
  // constraint it holds against contacts within the solver, not just afterwards.
  b2Body* ground = world_->ground_;
  const b2Vec2 anchor = body_->GetWorldCenter();
  if (axes == RigidbodyConstraints2D::kFreezePositionX + RigidbodyConstraints2D::kFreezePositionY) {
    b2RevoluteJointDef def;
    def.Initialize(ground, body_, anchor);
    lock_ = world.CreateJoint(&def);
  } else {
    b2WheelJointDef def;
    const b2Vec2 freeAxis = axes == RigidbodyConstraints2D::kFreezePositionX ? b2Vec2(0, 1) : b2Vec2(1, 0);
    def.Initialize(ground, body_, anchor, freeAxis);
    lock_ = world.CreateJoint(&def);
  }
}

void Rigidbody2D::Teleport() {
  const Transform& t = transform();
  placedVersion_ = t.version();
  const Vector2 p = t.position().xy();
  const float a = physics::ZAngle(t.rotation());
  if (!Usable(p)) PhysicsWorld::ReportUnusablePosition(gameObject(), p, farReported_);
  if (!Usable(p) || !std::isfinite(a)) return;  // a broken move: the body stays
  between_ = false;
  if (p == lastPosition_ && a == lastAngle_) return;  // scaled, or moved and back
  body_->SetTransform(ToB2(p), a);
  if (world_ != nullptr) world_->ShapesMoved();
  lastPosition_ = previousPosition_ = p;
  lastAngle_ = previousAngle_ = a;
  ApplyPositionLock();
}

void Rigidbody2D::WriteBack() {
  if (!applied_.simulated || body_->GetType() == b2_staticBody) return;
  velocity = applied_.velocity = FromB2(body_->GetLinearVelocity());
  const Vector2 p = FromB2(body_->GetPosition());
  const float a = body_->GetAngle();
  if (p == lastPosition_ && a == lastAngle_ && !between_) return;
  Show(p, a, a != lastAngle_ || between_);
  lastPosition_ = p;
  lastAngle_ = a;
  between_ = false;
}

void Rigidbody2D::Interpolate(float alpha) {
  if (!interpolation || !applied_.simulated || body_->GetType() == b2_staticBody) return;
  if (previousPosition_ == lastPosition_ && previousAngle_ == lastAngle_ && !between_) return;
  // Moved by code since the step: the next step takes the body there instead.
  if (transform().version() != placedVersion_) return;
  Show(previousPosition_ + (lastPosition_ - previousPosition_) * alpha,
       previousAngle_ + (lastAngle_ - previousAngle_) * alpha, previousAngle_ != lastAngle_);
  between_ = alpha < 1;
}

void Rigidbody2D::Show(Vector2 p, float angle, bool turned) {
  Transform& t = transform();
  t.SetPosition({p.x, p.y, t.position().z});
  if (turned) {
    // Only the turn about z is the body's; a mirroring turn about y stays.
    const Vector3 e = t.eulerAngles();
    t.SetRotation(Quaternion::Euler({e.x, e.y, angle / physics::kDegToRad}));
  }
  placedVersion_ = t.version();
}

namespace {
const bool kRegistered =
    RegisterEnum<RigidbodyType2D>("RigidbodyType2D", {{"Dynamic", RigidbodyType2D::Dynamic},
                                                      {"Kinematic", RigidbodyType2D::Kinematic},
                                                      {"Static", RigidbodyType2D::Static}}) &&
    RegisterComponent<Rigidbody2D>("Rigidbody2D", [](auto& t) {
      t.Field("bodyType", &Rigidbody2D::bodyType);
      t.Field("mass", &Rigidbody2D::mass);
      t.Field("gravityScale", &Rigidbody2D::gravityScale);
      t.Field("constraints", &Rigidbody2D::constraints);
      t.Field("interpolation", &Rigidbody2D::interpolation);
      t.Field("simulated", &Rigidbody2D::simulated);
      t.Field("velocity", &Rigidbody2D::velocity);
      t.Property("position", &Rigidbody2D::position);
      t.Property("rotation", &Rigidbody2D::rotation);
      t.Property("worldCenterOfMass", &Rigidbody2D::worldCenterOfMass);
    });
}  // namespace

}  // namespace fennec
