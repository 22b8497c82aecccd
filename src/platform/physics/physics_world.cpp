#include "platform/physics/physics_world.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_math.h"
#include "platform/physics/platform_effector_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/physics/shape_frame.h"
#include "platform/scene/game_object.h"

namespace fennec {
namespace {

using physics::FromB2;
using physics::ToB2;
using physics::Usable;

const bool kRegistered = RegisterSystem<PhysicsWorld>(SystemOrder::kPhysics);

// Box2D's recommended solver passes.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Half the side of the box that finds the candidates for a point.
constexpr float kPointSlop = 1e-4f;

Collider2D& ColliderOf(const b2Fixture* f) {
  return *reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

bool Passes(const b2Fixture* f, const ContactFilter2D& filter) {
  return (filter.useTriggers || !f->IsSensor()) &&
         filter.layerMask.Contains(ColliderOf(f).gameObject().layer());
}

int Depth(const GameObject& o) {
  int d = 0;
  for (const GameObject* p = o.parent(); p != nullptr; p = p->parent()) ++d;
  return d;
}

b2AABB BoxAround(Vector2 p) {
  b2AABB box;
  box.lowerBound = ToB2(p - Vector2{kPointSlop, kPointSlop});
  box.upperBound = ToB2(p + Vector2{kPointSlop, kPointSlop});
  return box;
}

// Box2D's query interfaces, over a lambda. Query candidates come from the enlarged boxes
// of the broad phase, so every user confirms them with an exact test.
template <class F>
class QueryFn final : public b2QueryCallback {
 public:
  explicit QueryFn(F& fn) : fn_(fn) {}
  bool ReportFixture(b2Fixture* f) override { return fn_(f); }

 private:
  F& fn_;
};

template <class F>
void QueryBox(const b2World& world, const b2AABB& box, F&& fn) {
  QueryFn<std::remove_reference_t<F>> callback(fn);
  world.QueryAABB(&callback, box);
}

// Whether two shapes overlap, as b2TestOverlap says. A circle against a circle or a
// polygon is settled by Box2D's contact routines, which cost a fraction of the general
// distance search; the answer is the same (both count the shapes' skins).
bool ShapesOverlap(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb) {
  const bool aCircle = a.GetType() == b2Shape::e_circle, bCircle = b.GetType() == b2Shape::e_circle;
  const bool aPolygon = a.GetType() == b2Shape::e_polygon, bPolygon = b.GetType() == b2Shape::e_polygon;
  b2Manifold m;
  if (aCircle && bCircle) {
    b2CollideCircles(&m, static_cast<const b2CircleShape*>(&a), xa, static_cast<const b2CircleShape*>(&b),
                     xb);
    return m.pointCount > 0;
  }
  if (aCircle && bPolygon) {
    b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(&b), xb,
                              static_cast<const b2CircleShape*>(&a), xa);
    return m.pointCount > 0;
  }
  if (aPolygon && bCircle) {
    b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(&a), xa,
                              static_cast<const b2CircleShape*>(&b), xb);
    return m.pointCount > 0;
  }
  return b2TestOverlap(&a, 0, &b, 0, xa, xb);
}

// What b2BroadPhase::RayCast calls for each proxy the ray reaches.
template <class F>
class TreeRay {
 public:
  explicit TreeRay(F& fn) : fn_(fn) {}
  float RayCastCallback(const b2RayCastInput& input, int32 proxy) { return fn_(input, proxy); }

 private:
  F& fn_;
};

// Keeps `hits` sorted by distance, one hit per collider (its nearest), at most
// hits.size() of them; `n` is how many are held.
void KeepHit(std::span<RaycastHit2D> hits, int& n, const RaycastHit2D& hit) {
  for (int i = 0; i < n; ++i) {
    if (hits[i].collider != hit.collider) continue;
    if (hit.distance >= hits[i].distance) return;
    std::copy(hits.begin() + i + 1, hits.begin() + n, hits.begin() + i);
    --n;
    break;
  }
  int at = n;
  while (at > 0 && hits[at - 1].distance > hit.distance) --at;
  const int capacity = static_cast<int>(hits.size());
  if (at >= capacity) return;
  const int last = std::min(n, capacity - 1);
  std::copy_backward(hits.begin() + at, hits.begin() + last, hits.begin() + last + 1);
  hits[at] = hit;
  n = std::min(n + 1, capacity);
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      world_(std::make_unique<b2World>(ToB2(kDefaultGravity))),
      masks_(engine.content().layerCollisionMasks()) {
  world_->SetContactFilter(this);
  world_->SetContactListener(this);
  passing_.reserve(16);
  // Sleeping bodies keep stale contacts when a static collider is moved onto them.
  world_->SetAllowSleeping(false);
  b2BodyDef anchor;
  ground_ = world_->CreateBody(&anchor);
}

// Every object, and so every body and collider, is gone before the systems.
PhysicsWorld::~PhysicsWorld() { world_->SetContactListener(nullptr); }

Vector2 PhysicsWorld::gravity() const { return FromB2(world_->GetGravity()); }

void PhysicsWorld::SetGravity(Vector2 gravity) {
  if (Usable(gravity)) world_->SetGravity(ToB2(gravity));
}

// ---- layers ----

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  auto set = [&](int row, int column) {
    uint32_t& mask = masks_[static_cast<size_t>(row)];
    mask = ignore ? mask & ~(1u << column) : mask | (1u << column);
  };
  set(a, b);
  set(b, a);
  // Box2D asks the filter only when two boxes begin to overlap; Refilter asks again,
  // for the contacts there are and for the pairs that overlap without one.
  for (Collider2D* c : colliders_) {
    if (c->layer_ != a && c->layer_ != b) continue;
    for (b2Fixture* f : c->fixtures_) f->Refilter();
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  return a >= 0 && a <= 31 && b >= 0 && b <= 31 && !Collides(a, b);
}

void PhysicsWorld::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
  if (&a == &b) return;
  // Entries of colliders that are gone go as well.
  auto note = [ignore](Collider2D& c, Collider2D& other) {
    std::erase_if(c.ignored_,
                  [&](const Ref<Collider2D>& r) { return r.get() == nullptr || r.get() == &other; });
    if (ignore) c.ignored_.emplace_back(&other);
  };
  note(a, b);
  note(b, a);
  for (Collider2D* c : {&a, &b}) {
    for (b2Fixture* f : c->fixtures_) f->Refilter();
  }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) const {
  const Collider2D& shorter = a.ignored_.size() <= b.ignored_.size() ? a : b;
  const Collider2D& other = &shorter == &a ? b : a;
  return std::any_of(shorter.ignored_.begin(), shorter.ignored_.end(),
                     [&](const Ref<Collider2D>& r) { return r.get() == &other; });
}

bool PhysicsWorld::Meet(const Collider2D& a, const Collider2D& b) const {
  if (!Collides(a.layer_, b.layer_)) return false;
  return a.ignored_.empty() || b.ignored_.empty() || !GetIgnoreCollision(a, b);
}

bool PhysicsWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) { return Meet(ColliderOf(a), ColliderOf(b)); }

// ---- one-way platforms ----

void PhysicsWorld::AddEffector(PlatformEffector2D& effector) { effectors_.push_back(&effector); }

void PhysicsWorld::RemoveEffector(PlatformEffector2D& effector) { std::erase(effectors_, &effector); }

const PlatformEffector2D* PhysicsWorld::EffectorOf(const Collider2D& collider) const {
  for (const PlatformEffector2D* e : effectors_) {
    if (&e->gameObject() == &collider.gameObject()) return e;
  }
  return nullptr;
}

bool PhysicsWorld::PassesThrough(b2Contact& contact) const {
  const b2Fixture& a = *contact.GetFixtureA();
  const b2Fixture& b = *contact.GetFixtureB();
  if (a.IsSensor() || b.IsSensor()) return false;
  const PlatformEffector2D* onA = EffectorOf(ColliderOf(&a));
  const PlatformEffector2D* onB = EffectorOf(ColliderOf(&b));
  if (onA == nullptr && onB == nullptr) return false;
  b2WorldManifold manifold;
  contact.GetWorldManifold(&manifold);
  const Vector2 normal = FromB2(manifold.normal);  // from A to B
  return (onA != nullptr && onA->LetsThrough(a, b, normal)) ||
         (onB != nullptr && onB->LetsThrough(b, a, -normal));
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
  if (!effectors_.empty() && PassesThrough(*contact)) {
    passing_.push_back(contact);
    return;
  }
  tracker_.BeginContact(contact);
}

void PhysicsWorld::EndContact(b2Contact* contact) {
  if (const auto it = std::find(passing_.begin(), passing_.end(), contact); it != passing_.end()) {
    *it = passing_.back();
    passing_.pop_back();
    return;
  }
  tracker_.EndContact(contact);
}

void PhysicsWorld::PreSolve(b2Contact* contact, const b2Manifold*) {
  // Box2D switches every contact back on before it asks.
  if (std::find(passing_.begin(), passing_.end(), contact) != passing_.end()) contact->SetEnabled(false);
}

bool PhysicsWorld::IsPassingThrough(const Rigidbody2D& body, const Collider2D& platform) const {
  for (const b2Contact* c : passing_) {
    const Collider2D& a = ColliderOf(c->GetFixtureA());
    const Collider2D& b = ColliderOf(c->GetFixtureB());
    if ((&a == &platform && b.attachedRigidbody() == &body) ||
        (&b == &platform && a.attachedRigidbody() == &body))
      return true;
  }
  return false;
}

// ---- bodies and colliders ----

void PhysicsWorld::AddBody(Rigidbody2D& body) {
  body.world_ = this;
  body.index_ = bodies_.size();
  bodies_.push_back(&body);
  spareColliders_.Give(body.colliders_);
  orderDirty_ = true;
  body.CreateBody();
  // Colliders already in the world below it now move with it.
  scratch_.clear();
  body.gameObject().GetComponentsInChildren<Collider2D>(scratch_);
  for (Collider2D* c : scratch_) {
    if (c->world_ != this || c->pending_ || NearestBody(c->gameObject()) == c->body_) continue;
    if (Rigidbody2D* old = Detach(*c)) old->ApplyMass(), old->ApplyPositionLock();
    c->pending_ = true;
    pending_.push_back(c);
  }
}

void PhysicsWorld::RemoveBody(Rigidbody2D& body) {
  // Its colliders stand on their own, or on a body further up, from the next look.
  scratch_.assign(body.colliders_.begin(), body.colliders_.end());
  for (Collider2D* c : scratch_) {
    Detach(*c);
    c->pending_ = true;
    pending_.push_back(c);
  }
  spareColliders_.Keep(body.colliders_);
  body.DestroyBody();
  bodies_[body.index_] = bodies_.back();
  bodies_[body.index_]->index_ = body.index_;
  bodies_.pop_back();
  body.world_ = nullptr;
  orderDirty_ = true;
}

void PhysicsWorld::AddCollider(Collider2D& collider) {
  collider.world_ = this;
  collider.index_ = colliders_.size();
  colliders_.push_back(&collider);
  taggedLayersValid_ = false;
  collider.layer_ = collider.gameObject().layer();
  // Put on a body at the next look, when every component of the object is awake.
  collider.pending_ = true;
  pending_.push_back(&collider);
}

void PhysicsWorld::RemoveCollider(Collider2D& collider) {
  if (collider.pending_) {
    std::erase(pending_, &collider);
    collider.pending_ = false;
  }
  colliders_[collider.index_] = colliders_.back();
  colliders_[collider.index_]->index_ = collider.index_;
  colliders_.pop_back();
  taggedLayersValid_ = false;
  const size_t mark = tracker_.TakeTouches(collider);
  if (Rigidbody2D* body = Detach(collider)) {
    body->ApplyMass();
    body->ApplyPositionLock();
  }
  spareFixtures_.Keep(collider.fixtures_);
  collider.world_ = nullptr;
  // Out of the world before any callback runs.
  tracker_.DeliverTaken(mark);
}

void PhysicsWorld::AttachPending() {
  if (pending_.empty()) return;
  for (Collider2D* c : pending_) {
    c->pending_ = false;
    Attach(*c);
  }
  pending_.clear();
  for (Rigidbody2D* body : bodies_) {
    if (!body->massDirty_) continue;
    body->ApplyMass();
    body->ApplyPositionLock();
  }
}

Rigidbody2D* PhysicsWorld::NearestBody(const GameObject& object) const {
  for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
    if (Rigidbody2D* body = o->GetComponent<Rigidbody2D>(); body != nullptr && body->world_ == this)
      return body;
  }
  return nullptr;
}

void PhysicsWorld::ReportUnusablePosition(const GameObject& object, Vector2 position, bool& reported) {
  if (reported) return;
  reported = true;
  log::Warning(
      "%s: position (%.7g, %.7g) is beyond %.0f m, where physics keeps no bodies; its body stays behind",
      object.path().c_str(), static_cast<double>(position.x), static_cast<double>(position.y),
      static_cast<double>(physics::kMaxCoordinate));
}

void PhysicsWorld::Attach(Collider2D& collider) {
  b2Body* body;
  if (Rigidbody2D* rb = NearestBody(collider.gameObject())) {
    collider.body_ = rb;
    rb->colliders_.push_back(&collider);
    rb->massDirty_ = true;
    body = rb->body_;
  } else {
    const Transform& t = collider.transform();
    b2BodyDef def;
    def.position = ToB2(t.position().xy());
    def.angle = physics::ZAngle(t.rotation());
    if (!Usable(FromB2(def.position)) || !std::isfinite(def.angle)) {
      if (!Usable(FromB2(def.position)))
        ReportUnusablePosition(collider.gameObject(), FromB2(def.position), collider.farReported_);
      def = b2BodyDef();
    }
    collider.ownBody_ = world_->CreateBody(&def);
    body = collider.ownBody_;
  }
  collider.layer_ = collider.gameObject().layer();
  collider.placedVersion_ = collider.transform().version();
  spareFixtures_.Give(collider.fixtures_);
  collider.Build(*body, FrameOf(collider));
  ShapesMoved();
}

Rigidbody2D* PhysicsWorld::Detach(Collider2D& collider) {
  collider.DestroyFixtures();
  if (collider.ownBody_ != nullptr) world_->DestroyBody(collider.ownBody_);
  collider.ownBody_ = nullptr;
  Rigidbody2D* body = collider.body_;
  collider.body_ = nullptr;
  if (body != nullptr) std::erase(body->colliders_, &collider);
  return body;
}

void PhysicsWorld::Rebuild(Collider2D& collider, const ShapeFrame& frame) {
  collider.DestroyFixtures();
  Rigidbody2D* rb = collider.body_;
  collider.Build(rb != nullptr ? *rb->body_ : *collider.ownBody_, frame);
  ShapesMoved();
  if (rb != nullptr) {
    rb->ApplyMass();
    rb->ApplyPositionLock();
  }
}

ShapeFrame PhysicsWorld::FrameOf(const Collider2D& collider) const {
  // The collider's matrix, seen from the pose of the body it is on: where that body's
  // object stands, turned by its angle about z (a body without a Rigidbody2D stands on
  // the collider's own object).
  const Matrix4x4 m = collider.transform().localToWorldMatrix();
  const Rigidbody2D* rb = collider.body_;
  const Transform& owner = rb != nullptr ? rb->transform() : collider.transform();
  const float turn = physics::ZAngle(owner.rotation());
  ShapeFrame frame;
  frame.x = physics::Rotate(m.x.xy(), -turn);
  frame.y = physics::Rotate(m.y.xy(), -turn);
  if (&owner.gameObject() != &collider.gameObject())
    frame.origin = physics::Rotate(m.t.xy() - owner.position().xy(), -turn);
  return frame;
}

// ---- taking in what code changed ----

void PhysicsWorld::Sync() {
  AttachPending();
  for (Rigidbody2D* body : bodies_) {
    body->ApplyFields();
    if (body->transform().version() != body->placedVersion_) body->Teleport();
    if (const int depth = Depth(body->gameObject()); depth != body->depth_) {
      body->depth_ = depth;
      orderDirty_ = true;
    }
  }
  retrigger_.clear();
  for (Collider2D* c : colliders_) {
    if (c->isTrigger != c->builtTrigger_)
      retrigger_.push_back(c);
    else
      SyncCollider(*c);
  }
  // A pair changes kind with the trigger flag: the old one ends now (callbacks run),
  // the new one begins after the step.
  for (size_t i = 0; i < retrigger_.size(); ++i) {
    Collider2D& c = *retrigger_[i];
    if (c.world_ != this) continue;
    RemoveCollider(c);
    if (c.world_ == nullptr && c.isActiveAndEnabled()) AddCollider(c);
  }
  AttachPending();
  ShapesMoved();  // teleported bodies, switched types and simulation
}

void PhysicsWorld::SyncCollider(Collider2D& collider) {
  GameObject& object = collider.gameObject();
  if (object.layer() != collider.layer_) {
    collider.layer_ = object.layer();
    for (b2Fixture* f : collider.fixtures_) f->Refilter();
  }
  if (collider.MaterialChanged()) collider.ApplyMaterial();
  bool rebuild = collider.FieldsChanged();
  const uint32_t version = collider.transform().version();
  if (version != collider.placedVersion_) {
    collider.placedVersion_ = version;
    Rigidbody2D* rb = collider.body_;
    // Unless it sits on its body's own object, a move may have put it under another body.
    if ((rb == nullptr || &rb->gameObject() != &object) && NearestBody(object) != rb) {
      if (Rigidbody2D* old = Detach(collider)) old->ApplyMass(), old->ApplyPositionLock();
      Attach(collider);
      if (collider.body_ != nullptr) collider.body_->ApplyMass(), collider.body_->ApplyPositionLock();
      return;
    }
    if (b2Body* own = collider.ownBody_) {
      const Transform& t = collider.transform();
      const Vector2 p = t.position().xy();
      const float a = physics::ZAngle(t.rotation());
      if (!Usable(p)) ReportUnusablePosition(object, p, collider.farReported_);
      if (Usable(p) && std::isfinite(a) && (FromB2(own->GetPosition()) != p || own->GetAngle() != a))
        own->SetTransform(ToB2(p), a);
    }
    if (!rebuild && !FrameOf(collider).SameAs(collider.frame_)) rebuild = true;
  }
  if (rebuild) Rebuild(collider, FrameOf(collider));
}

// ---- the frame ----

void PhysicsWorld::BeginFrame(Engine&) { Sync(); }

void PhysicsWorld::FixedStep(Engine& engine) {
  Sync();
  tracker_.NextStep();
  for (Rigidbody2D* body : bodies_) {
    body->previousPosition_ = body->lastPosition_;
    body->previousAngle_ = body->lastAngle_;
  }
  world_->Step(engine.time().fixedDeltaTime, kVelocityIterations, kPositionIterations);
  ShapesMoved();
  WriteBack();
  TestKinematicTriggers();
  tracker_.Dispatch(colliders_);
}

void PhysicsWorld::AfterUpdate(Engine& engine) {
  const Time& time = engine.time();
  if (!(time.fixedDeltaTime > 0)) return;
  const double alpha = (time.time - time.fixedTime) / time.fixedDeltaTime;
  for (Rigidbody2D* body : bodies_) body->Interpolate(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
}

void PhysicsWorld::WriteBack() {
  if (orderDirty_) {
    writeOrder_.assign(bodies_.begin(), bodies_.end());
    std::sort(writeOrder_.begin(), writeOrder_.end(), [](const Rigidbody2D* a, const Rigidbody2D* b) {
      return a->depth_ != b->depth_ ? a->depth_ > b->depth_ : a->index_ < b->index_;
    });
    orderDirty_ = false;
  }
  // Children first: writing a parent then moves its children's transforms along, and
  // the next look carries their bodies with them (a platform carrying the hero).
  for (Rigidbody2D* body : writeOrder_) {
    const uint32_t before = body->transform().version();
    body->WriteBack();
    const uint32_t moved = body->transform().version() - before;
    if (moved == 0) continue;
    // The body's own move leaves its colliders where they sit on it, so one that was in
    // place before stays in place: the next sync need not recompute its frame. Versions
    // add up along the parents, so the move shows in each of them by the same amount.
    for (Collider2D* c : body->colliders_) {
      if (c->placedVersion_ + moved == c->transform().version()) c->placedVersion_ += moved;
    }
  }
}

void PhysicsWorld::TestKinematicTriggers() {
  for (Rigidbody2D* rb : bodies_) {
    const b2Body* body = rb->body_;
    if (body->GetType() != b2_kinematicBody || !body->IsEnabled()) continue;
    for (Collider2D* c : rb->colliders_) {
      for (const b2Fixture* mine : c->fixtures_) {
        b2AABB box;
        mine->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
        QueryBox(*world_, box, [&](b2Fixture* f) {
          const b2Body* other = f->GetBody();
          if (other == body || other->GetType() == b2_dynamicBody) return true;  // Box2D's own
          if (!mine->IsSensor() && !f->IsSensor()) return true;  // no solid kinematic contacts
          Collider2D& d = ColliderOf(f);
          if (Meet(*c, d) && b2TestOverlap(mine->GetShape(), 0, f->GetShape(), 0, body->GetTransform(),
                                           other->GetTransform()))
            tracker_.MarkTouching(*c, d, true);
          return true;
        });
      }
    }
  }
}

// ---- queries ----

bool PhysicsWorld::LayersNear(const b2AABB& box, LayerMask layers) {
  if (!layerBoundsValid_ || layerChangesSeen_ != GameObject::layerChanges()) {
    // The bounds Box2D keeps for each shape hold all of it where its body is now; a
    // query only ever reports shapes whose bounds meet its box. The margin covers the
    // skin within which the exact tests still count two shapes as touching.
    constexpr float kMargin = 0.01f;
    layersWithShapes_ = 0;
    for (const Collider2D* c : colliders_) {
      const auto layer = static_cast<size_t>(c->gameObject().layer());
      for (const b2Fixture* f : c->fixtures_) {
        if (!f->GetBody()->IsEnabled()) continue;  // out of the broad phase
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
          b2AABB a = f->GetAABB(i);
          a.lowerBound -= b2Vec2(kMargin, kMargin);
          a.upperBound += b2Vec2(kMargin, kMargin);
          if ((layersWithShapes_ >> layer & 1u) == 0)
            layerBounds_[layer] = a;
          else
            layerBounds_[layer].Combine(a);
          layersWithShapes_ |= 1u << layer;
        }
      }
    }
    layerBoundsValid_ = true;
    layerChangesSeen_ = GameObject::layerChanges();
  }
  for (uint32_t bits = layers.value & layersWithShapes_; bits != 0; bits &= bits - 1) {
    if (b2TestOverlap(layerBounds_[static_cast<size_t>(std::countr_zero(bits))], box)) return true;
  }
  return false;
}

template <class Accept>
int PhysicsWorld::Overlap(const b2Shape& shape, const b2Transform& at, const ContactFilter2D& filter,
                          std::span<Collider2D*> results, int found, Accept&& accept) {
  b2AABB box;
  shape.ComputeAABB(&box, at, 0);
  if (!LayersNear(box, filter.layerMask)) return found;
  QueryBox(*world_, box, [&](b2Fixture* f) {
    Collider2D& c = ColliderOf(f);
    if (!Passes(f, filter) || !accept(f)) return true;
    if (std::find(results.begin(), results.begin() + found, &c) != results.begin() + found) return true;
    if (!ShapesOverlap(shape, at, *f->GetShape(), f->GetBody()->GetTransform())) return true;
    results[static_cast<size_t>(found++)] = &c;
    return found < static_cast<int>(results.size());
  });
  return found;
}

int PhysicsWorld::OverlapCircleAll(Vector2 center, float radius, const ContactFilter2D& filter,
                                   std::span<Collider2D*> results) {
  AttachPending();
  if (results.empty() || !Usable(center) || !Usable(radius)) return 0;
  b2CircleShape circle;
  circle.m_p = ToB2(center);
  circle.m_radius = std::max(radius, 0.0f);
  b2Transform at;
  at.SetIdentity();
  return Overlap(circle, at, filter, results, 0, [](const b2Fixture*) { return true; });
}

int PhysicsWorld::OverlapBoxAll(Vector2 center, Vector2 size, float angle, const ContactFilter2D& filter,
                                std::span<Collider2D*> results) {
  AttachPending();
  if (results.empty() || !Usable(center) || !Usable(size) || !std::isfinite(angle)) return 0;
  constexpr float kThinnest = 1e-4f;
  const float hx = std::max(std::fabs(size.x) / 2, kThinnest);
  const float hy = std::max(std::fabs(size.y) / 2, kThinnest);
  // Most boxes look for layers with nothing near: a square holding the box at any angle
  // (|cos| hx + |sin| hy <= hx + hy, with the polygon's skin and some for rounding) tells
  // so before the polygon is made.
  const float reach = hx + hy + b2_polygonRadius + 1e-3f;
  b2AABB around;
  around.lowerBound = ToB2(center) - b2Vec2(reach, reach);
  around.upperBound = ToB2(center) + b2Vec2(reach, reach);
  if (!LayersNear(around, filter.layerMask)) return 0;
  b2PolygonShape box;
  box.SetAsBox(hx, hy, ToB2(center), angle * physics::kDegToRad);
  b2Transform at;
  at.SetIdentity();
  return Overlap(box, at, filter, results, 0, [](const b2Fixture*) { return true; });
}

int PhysicsWorld::OverlapPointAll(Vector2 point, const ContactFilter2D& filter,
                                  std::span<Collider2D*> results) {
  AttachPending();
  if (results.empty() || !Usable(point)) return 0;
  if (!LayersNear(BoxAround(point), filter.layerMask)) return 0;
  int found = 0;
  QueryBox(*world_, BoxAround(point), [&](b2Fixture* f) {
    Collider2D& c = ColliderOf(f);
    if (!Passes(f, filter) || !f->TestPoint(ToB2(point))) return true;
    if (std::find(results.begin(), results.begin() + found, &c) != results.begin() + found) return true;
    results[static_cast<size_t>(found++)] = &c;
    return found < static_cast<int>(results.size());
  });
  return found;
}

int PhysicsWorld::OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                                  std::span<Collider2D*> results) {
  AttachPending();
  int found = 0;
  for (const b2Fixture* mine : collider.fixtures_) {
    if (found >= static_cast<int>(results.size())) break;
    const b2Body* own = mine->GetBody();
    found = Overlap(*mine->GetShape(), own->GetTransform(), filter, results, found,
                    [&](const b2Fixture* f) { return f->GetBody() != own; });
  }
  return found;
}

Collider2D* PhysicsWorld::OverlapCircle(Vector2 center, float radius, const ContactFilter2D& filter) {
  Collider2D* found = nullptr;
  return OverlapCircleAll(center, radius, filter, {&found, 1}) > 0 ? found : nullptr;
}

Collider2D* PhysicsWorld::OverlapBox(Vector2 center, Vector2 size, float angle,
                                     const ContactFilter2D& filter) {
  Collider2D* found = nullptr;
  return OverlapBoxAll(center, size, angle, filter, {&found, 1}) > 0 ? found : nullptr;
}

Collider2D* PhysicsWorld::OverlapPoint(Vector2 point, const ContactFilter2D& filter) {
  Collider2D* found = nullptr;
  return OverlapPointAll(point, filter, {&found, 1}) > 0 ? found : nullptr;
}

LayerMask PhysicsWorld::LayersOfTag(std::string_view tag) {
  if (!taggedLayersValid_ || taggedLayersTag_ != tag ||
      taggedLayerChangesSeen_ != GameObject::layerChanges() || tagChangesSeen_ != GameObject::tagChanges()) {
    taggedLayers_ = LayerMask{};
    for (const Collider2D* c : colliders_) {
      const GameObject& o = c->gameObject();
      if (o.CompareTag(tag)) taggedLayers_.value |= 1u << static_cast<unsigned>(o.layer());
    }
    taggedLayersTag_ = tag;
    taggedLayersValid_ = true;
    taggedLayerChangesSeen_ = GameObject::layerChanges();
    tagChangesSeen_ = GameObject::tagChanges();
  }
  return taggedLayers_;
}

bool PhysicsWorld::IsTouchingLayers(const Collider2D& collider, LayerMask layers) const {
  return tracker_.IsTouchingLayers(collider, layers);
}

int PhysicsWorld::Cast(Vector2 origin, Vector2 direction, float distance, const ContactFilter2D& filter,
                       std::span<RaycastHit2D> results, bool nearestOnly) {
  AttachPending();
  const float length = direction.Length();
  if (results.empty() || !Usable(origin) || !Usable(direction) || !(length > 1e-6f)) return 0;
  const Vector2 unit = direction / length;
  distance = std::isnan(distance) ? 0 : std::clamp(distance, 0.0f, kMaxCastDistance);
  b2AABB reach = BoxAround(origin);
  reach.Combine(BoxAround(origin + unit * distance));
  if (!LayersNear(reach, filter.layerMask)) return 0;
  int n = 0;
  if (distance <= 0) {
    // No ray: what holds the origin is all there is to find.
    QueryBox(*world_, BoxAround(origin), [&](b2Fixture* f) {
      if (Passes(f, filter) && f->TestPoint(ToB2(origin)))
        KeepHit(results, n, {&ColliderOf(f), origin, -unit, 0, 0});
      return true;
    });
    return n;
  }
  // One walk of the tree along the ray, filtering before any exact test: a shape that
  // holds the origin is hit at once (Box2D's own ray cast would pass it by), the others
  // where the ray enters them.
  const b2BroadPhase& broadPhase = world_->GetContactManager().m_broadPhase;
  const b2Vec2 from = ToB2(origin);
  auto visit = [&](const b2RayCastInput& input, int32 proxy) -> float {
    const auto* p = static_cast<const b2FixtureProxy*>(broadPhase.GetUserData(proxy));
    b2Fixture* f = p->fixture;
    if (!Passes(f, filter)) return input.maxFraction;
    if (f->TestPoint(from)) {
      KeepHit(results, n, {&ColliderOf(f), origin, -unit, 0, 0});
      return nearestOnly ? 0 : input.maxFraction;
    }
    b2RayCastOutput out;
    if (!f->RayCast(&out, input, p->childIndex)) return input.maxFraction;
    const b2Vec2 point = (1.0f - out.fraction) * input.p1 + out.fraction * input.p2;
    KeepHit(results, n,
            {&ColliderOf(f), FromB2(point), FromB2(out.normal), out.fraction * distance, out.fraction});
    return nearestOnly ? out.fraction : input.maxFraction;  // the nearest hit so far clips the ray
  };
  TreeRay<decltype(visit)> callback(visit);
  b2RayCastInput input;
  input.p1 = from;
  input.p2 = ToB2(origin + unit * distance);
  input.maxFraction = 1;
  broadPhase.RayCast(&callback, input);
  return n;
}

RaycastHit2D PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance,
                                   const ContactFilter2D& filter) {
  RaycastHit2D hit;
  Cast(origin, direction, distance, filter, {&hit, 1}, true);
  return hit;
}

int PhysicsWorld::RaycastAll(Vector2 origin, Vector2 direction, float distance, const ContactFilter2D& filter,
                             std::span<RaycastHit2D> results) {
  return Cast(origin, direction, distance, filter, results, false);
}

RaycastHit2D PhysicsWorld::Linecast(Vector2 start, Vector2 end, const ContactFilter2D& filter) {
  RaycastHit2D hit;
  LinecastAll(start, end, filter, {&hit, 1});
  return hit;
}

int PhysicsWorld::LinecastAll(Vector2 start, Vector2 end, const ContactFilter2D& filter,
                              std::span<RaycastHit2D> results) {
  const Vector2 along = end - start;
  // A line of no length still finds what holds its start.
  const Vector2 direction = along.Length() > 1e-6f ? along : Vector2{1, 0};
  return Cast(start, direction, along.Length(), filter, results, results.size() == 1);
}

}  // namespace fennec
