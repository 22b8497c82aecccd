#include "platform/physics/platform_effector_2d.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/physics/physics_math.h"
#include "platform/physics/physics_world.h"
#include "platform/reflection/reflect.h"

namespace fennec {
namespace {

using physics::FromB2;

// A normal this close to the arc's edge counts as outside it: with the default arc of
// 180 degrees a body meeting the platform's end face head-on passes.
constexpr float kArcSlack = 1e-3f;
// How far below the top surface a body may reach and still be taken as standing on it:
// Box2D lets resting shapes sink a few millimetres, and a landing contact begins a
// little inside the skin.
constexpr float kSurfaceSlack = 0.05f;

struct Span {
  float low = std::numeric_limits<float>::max();
  float high = std::numeric_limits<float>::lowest();
  void Add(float v) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
};

// Where a fixture reaches along a world direction, without Box2D's skin.
Span Along(const b2Fixture& f, Vector2 direction) {
  const b2Body& body = *f.GetBody();
  Span span;
  auto add = [&](const b2Vec2& local) {
    span.Add(Vector2::Dot(FromB2(body.GetWorldPoint(local)), direction));
  };
  switch (f.GetType()) {
    case b2Shape::e_circle: {
      const auto& circle = static_cast<const b2CircleShape&>(*f.GetShape());
      add(circle.m_p);
      span.low -= circle.m_radius;
      span.high += circle.m_radius;
      break;
    }
    case b2Shape::e_polygon: {
      const auto& polygon = static_cast<const b2PolygonShape&>(*f.GetShape());
      for (int i = 0; i < polygon.m_count; ++i) add(polygon.m_vertices[i]);
      break;
    }
    case b2Shape::e_edge: {
      const auto& edge = static_cast<const b2EdgeShape&>(*f.GetShape());
      add(edge.m_vertex1);
      add(edge.m_vertex2);
      break;
    }
    default:  // the colliders make no chains
      add(body.GetLocalCenter());
      break;
  }
  return span;
}

}  // namespace

void PlatformEffector2D::OnEnable() {
  if (auto* world = engine().system<PhysicsWorld>()) world->AddEffector(*this);
}

void PlatformEffector2D::OnDisable() {
  if (auto* world = engine().system<PhysicsWorld>()) world->RemoveEffector(*this);
}

Vector2 PlatformEffector2D::Up() const {
  const Vector2 up = transform().localToWorldMatrix().y.xy();
  const float length = up.Length();
  // Turned edge-on (a quarter turn about x): the world's up.
  return std::isfinite(length) && length > 1e-6f ? up / length : Vector2{0, 1};
}

bool PlatformEffector2D::LetsThrough(const b2Fixture& own, const b2Fixture& other, Vector2 normal) const {
  if (!useOneWay || !(surfaceArc < 360)) return false;
  const Vector2 up = Up();
  const float halfArc = std::clamp(surfaceArc, 0.0f, 360.0f) / 2 * physics::kDegToRad;
  if (Vector2::Dot(normal, up) <= std::cos(halfArc) + kArcSlack) return true;
  return Along(other, up).low < Along(own, up).high - kSurfaceSlack;
}

namespace {
const bool kRegistered = RegisterComponent<PlatformEffector2D>("PlatformEffector2D", [](auto& t) {
  t.Field("useOneWay", &PlatformEffector2D::useOneWay);
  t.Field("surfaceArc", &PlatformEffector2D::surfaceArc);
});
}  // namespace

}  // namespace fennec
