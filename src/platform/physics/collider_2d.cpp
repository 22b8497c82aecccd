#include "platform/physics/collider_2d.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_math.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/shape_frame.h"
#include "platform/reflection/reflect.h"

namespace fennec {
namespace {

using physics::ToB2;
using physics::Usable;

// Box2D leaves this much skin around polygons and edges; bounds leave it out.
constexpr float kSkin = b2_polygonRadius;
// Pieces thinner than this are dropped: Box2D welds nearer points and asserts on the
// degenerate polygon left (and Debian's build keeps its assertions).
constexpr float kMinThickness = b2_linearSlop;
constexpr float kMinHalfSize = 0.001f;

// Numbers Box2D can mix: a broken friction is the default, a bounciness is 0 to 1.
float UsableFriction(float f) { return std::isfinite(f) && f >= 0 ? f : PhysicsMaterial2D::kDefaultFriction; }
float UsableBounciness(float b) { return std::isfinite(b) ? std::clamp(b, 0.0f, 1.0f) : 0.0f; }

}  // namespace

void Collider2D::OnEnable() {
  if (PhysicsWorld* world = engine().system<PhysicsWorld>()) world->AddCollider(*this);
}

void Collider2D::OnDisable() {
  if (world_ != nullptr) world_->RemoveCollider(*this);
}

namespace {

// The box around a shape placed at `at`, without Box2D's skin.
b2AABB BoxOf(const b2Shape& shape, const b2Transform& at) {
  b2AABB box;
  shape.ComputeAABB(&box, at, 0);
  if (shape.GetType() != b2Shape::e_circle) {
    box.lowerBound += b2Vec2(kSkin, kSkin);
    box.upperBound -= b2Vec2(kSkin, kSkin);
  }
  return box;
}

Rect ToRect(const b2AABB& box) {
  const b2Vec2 size = box.upperBound - box.lowerBound;
  return {box.lowerBound.x, box.lowerBound.y, size.x, size.y};
}

}  // namespace

Rect Collider2D::bounds() const {
  if (fixtures_.empty()) {
    const Vector3 p = transform().position();
    return {p.x, p.y, 0, 0};
  }
  b2AABB all;
  for (size_t i = 0; i < fixtures_.size(); ++i) {
    const b2Fixture& f = *fixtures_[i];
    const b2AABB box = BoxOf(*f.GetShape(), f.GetBody()->GetTransform());
    if (i == 0)
      all = box;
    else
      all.Combine(box);
  }
  return ToRect(all);
}

Rect Collider2D::ShapeBounds() {
  // The shapes are made as for a body at the world's origin, and only measured.
  const Matrix4x4 m = transform().localToWorldMatrix();
  ShapeFrame frame;
  frame.x = m.x.xy();
  frame.y = m.y.xy();
  frame.origin = m.t.xy();
  b2AABB all;
  measuring_ = &all;
  measured_ = 0;
  CreateShapes(frame);
  measuring_ = nullptr;
  if (measured_ == 0) return {m.t.x, m.t.y, 0, 0};
  return ToRect(all);
}

int Collider2D::OverlapShapeBounds(const ContactFilter2D& filter, std::span<Collider2D*> results) {
  PhysicsWorld* world = engine().system<PhysicsWorld>();
  const Rect box = ShapeBounds();
  if (world == nullptr || results.empty() || (box.width <= 0 && box.height <= 0)) return 0;
  const int n = world->OverlapBoxAll(box.center(), {box.width, box.height}, 0, filter, results);
  const auto end = std::remove(results.begin(), results.begin() + n, this);
  return static_cast<int>(end - results.begin());
}

bool Collider2D::IsTouchingLayers(LayerMask layers) const {
  return world_ != nullptr && world_->IsTouchingLayers(*this, layers);
}

int Collider2D::Overlap(const ContactFilter2D& filter, std::span<Collider2D*> results) const {
  return world_ != nullptr ? world_->OverlapCollider(*this, filter, results) : 0;
}

float Collider2D::friction() const {
  const PhysicsMaterial2D& m =
      sharedMaterial.name.empty() ? engine().content().defaultPhysicsMaterial() : sharedMaterial;
  return UsableFriction(m.friction);
}

float Collider2D::bounciness() const {
  const PhysicsMaterial2D& m =
      sharedMaterial.name.empty() ? engine().content().defaultPhysicsMaterial() : sharedMaterial;
  return UsableBounciness(m.bounciness);
}

void Collider2D::ApplyMaterial() {
  builtFriction_ = friction();
  builtBounciness_ = bounciness();
  for (b2Fixture* f : fixtures_) {
    f->SetFriction(builtFriction_);
    f->SetRestitution(builtBounciness_);
  }
  // Box2D mixes the numbers into each contact when it begins; those under way mix anew.
  for (const b2ContactEdge* e = fixtures_.empty() ? nullptr : fixtures_.front()->GetBody()->GetContactList();
       e != nullptr; e = e->next) {
    b2Contact& c = *e->contact;
    const auto mine = reinterpret_cast<uintptr_t>(this);
    if (c.GetFixtureA()->GetUserData().pointer != mine && c.GetFixtureB()->GetUserData().pointer != mine)
      continue;
    c.ResetFriction();
    c.ResetRestitution();
  }
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  if (world_ == nullptr) return false;
  world_->AttachPending();
  return std::any_of(fixtures_.begin(), fixtures_.end(),
                     [&](const b2Fixture* f) { return f->TestPoint(ToB2(point)); });
}

void Collider2D::Build(b2Body& body, const ShapeFrame& frame) {
  builtFriction_ = friction();
  builtBounciness_ = bounciness();
  building_ = &body;
  frame_ = frame;
  CreateShapes(frame);
  building_ = nullptr;
  builtOffset_ = offset;
  builtTrigger_ = isTrigger;
  RememberShape();
}

void Collider2D::DestroyFixtures() {
  for (b2Fixture* f : fixtures_) f->GetBody()->DestroyFixture(f);
  fixtures_.clear();
}

void Collider2D::AddFixture(const b2Shape& shape) {
  if (measuring_ != nullptr) {
    b2Transform origin;
    origin.SetIdentity();
    const b2AABB box = BoxOf(shape, origin);
    if (measured_++ == 0)
      *measuring_ = box;
    else
      measuring_->Combine(box);
    return;
  }
  b2FixtureDef def;
  def.shape = &shape;
  // No density: Box2D would otherwise recompute the body's mass from the shapes
  // whenever one is added; the body sets its own (see Rigidbody2D).
  def.density = 0;
  def.friction = builtFriction_;
  def.restitution = builtBounciness_;
  def.isSensor = isTrigger;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  fixtures_.push_back(building_->CreateFixture(&def));
}

void Collider2D::AddBox(Vector2 center, Vector2 halfSize, float angle) {
  if (!Usable(center) || !Usable(halfSize) || !std::isfinite(angle)) return;
  if (halfSize.x < kMinHalfSize || halfSize.y < kMinHalfSize) return;
  b2PolygonShape box;
  box.SetAsBox(halfSize.x, halfSize.y, ToB2(center), angle);
  AddFixture(box);
}

void Collider2D::AddBoxAlong(Vector2 center, Vector2 halfX, Vector2 halfY) {
  const float lx = halfX.Length(), ly = halfY.Length();
  if (std::fabs(Vector2::Dot(halfX, halfY)) <= 1e-4f * lx * ly) {
    AddBox(center, {lx, ly}, std::atan2(halfX.y, halfX.x));  // a rectangle, mirrored or not
    return;
  }
  // Counter-clockwise, as Box2D wants its polygons, whichever way the axes turn.
  const bool mirrored = halfX.x * halfY.y - halfX.y * halfY.x < 0;
  if (mirrored) halfY = -halfY;
  const Vector2 corners[] = {center - halfX - halfY, center + halfX - halfY, center + halfX + halfY,
                             center - halfX + halfY};
  AddConvex(corners);
}

void Collider2D::AddCircle(Vector2 center, float radius) {
  if (!Usable(center) || !Usable(radius) || radius < kMinHalfSize) return;
  b2CircleShape circle;
  circle.m_p = ToB2(center);
  circle.m_radius = radius;
  AddFixture(circle);
}

void Collider2D::AddConvex(std::span<const Vector2> points) {
  const size_t n = points.size();
  if (n < 3 || n > b2_maxPolygonVertices) return;
  float twiceArea = 0;
  float longest = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = points[i];
    const Vector2 b = points[(i + 1) % n];
    if (!Usable(a)) return;
    twiceArea += a.x * b.y - b.x * a.y;
    for (size_t j = i + 1; j < n; ++j) {
      const float d = Vector2::Distance(a, points[j]);
      if (d < kMinThickness) return;  // Box2D would weld the two
      longest = std::max(longest, d);
    }
  }
  // Thinner than kMinThickness across its longest extent: a sliver whose area Box2D
  // cannot compute reliably.
  if (std::fabs(twiceArea) < kMinThickness * longest) return;
  b2Vec2 vertices[b2_maxPolygonVertices];
  for (size_t i = 0; i < n; ++i) vertices[i] = ToB2(points[i]);
  b2PolygonShape polygon;
  polygon.Set(vertices, static_cast<int32>(n));
  AddFixture(polygon);
}

void Collider2D::AddEdge(Vector2 a, Vector2 b) {
  if (!Usable(a) || !Usable(b) || Vector2::Distance(a, b) < kMinThickness) return;
  b2EdgeShape edge;
  edge.SetTwoSided(ToB2(a), ToB2(b));
  AddFixture(edge);
}

std::span<const Vector2> Collider2D::Limited(const std::vector<Vector2>& points, size_t limit) const {
  if (points.size() <= limit) return points;
  // Said when the shape is built, not every time it is measured.
  if (measuring_ == nullptr)
    log::Warning("%s: %s has %zu points; the first %zu are used", gameObject().path().c_str(),
                 type().name.c_str(), points.size(), limit);
  return std::span(points).first(limit);
}

namespace {
const bool kRegistered = RegisterComponent<Collider2D>("Collider2D", [](auto& t) {
  t.Field("offset", &Collider2D::offset);
  t.Field("isTrigger", &Collider2D::isTrigger);
  t.Field("sharedMaterial", &Collider2D::sharedMaterial);
  t.Property("friction", &Collider2D::friction);
  t.Property("bounciness", &Collider2D::bounciness);
});
}  // namespace

}  // namespace fennec
