#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/vector.h"
#include "platform/physics/collider_touch.h"
#include "platform/physics/contact_filter_2d.h"
#include "platform/physics/physics_material_2d.h"
#include "platform/physics/shape_frame.h"
#include "platform/scene/component.h"

class b2Body;
class b2Fixture;
class b2Shape;
struct b2AABB;

namespace fennec {

class PhysicsWorld;
class Rigidbody2D;

enum class ColliderShape2D { Box, Circle, Capsule, Polygon, Edge };

// The base of the collision shapes. A collider moves with the Rigidbody2D on its own
// object or, failing that, on the nearest ancestor; a collider with neither stands on a
// static body of its own. Shapes follow the object's world scale.
//
// The fields are level data. The world picks up writes to them (and moves of the
// object) at the start of each frame and of each physics step; enabling and disabling
// the component act at once.
class Collider2D : public Component {
 public:
  Vector2 offset;          // metres, in the object's own space, so scaled with it
  bool isTrigger = false;  // reports contacts and pushes nothing
  // How the shape slides and bounces; none named: the project's default.
  PhysicsMaterial2D sharedMaterial;

  virtual ColliderShape2D shapeType() const = 0;

  // The body the collider moves with; null when it stands alone.
  Rigidbody2D* attachedRigidbody() const { return body_; }
  // The world box around the shapes; an empty box at the object while the collider is
  // not in the world.
  Rect bounds() const;
  // The world box around the shapes as its fields and transform make them now, whether
  // or not the collider is in the world: a disabled one-way platform's, say. Empty at the
  // object when its shapes are degenerate.
  Rect ShapeBounds();
  // The other colliders overlapping ShapeBounds that pass the filter, written into
  // `results`: how many (at most results.size()). Works while disabled, so a platform
  // that let the hero through can wait until it has left.
  int OverlapShapeBounds(const ContactFilter2D& filter, std::span<Collider2D*> results);
  // Whether it touched a collider on these layers in the last physics step.
  bool IsTouchingLayers(LayerMask layers = ContactFilter2D::kAllLayers) const;
  // The colliders that overlap this one and pass the filter, except those of its own
  // body, written into `results`; returns how many (at most results.size()).
  int Overlap(const ContactFilter2D& filter, std::span<Collider2D*> results) const;
  bool OverlapPoint(Vector2 point) const;
  // What the shape slides and bounces with: its material's, or the project's default.
  float friction() const;
  float bounciness() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider2D() = default;

  // Adds the collider's pieces in body coordinates, mapping its own through `frame`,
  // with the Add functions below.
  virtual void CreateShapes(const ShapeFrame& frame) = 0;
  // Whether the shape's own fields differ from those RememberShape last recorded.
  virtual bool ShapeChanged() const = 0;
  virtual void RememberShape() = 0;

  // Each adds one fixture, or nothing when the piece is degenerate (thinner than a few
  // millimetres, scaled to nothing) or its numbers are unusable.
  void AddBox(Vector2 center, Vector2 halfSize, float angle);
  // A box whose sides run along `halfX` and `halfY` (each half a side, as a vector): a
  // rectangle, or the parallelogram that a skewing parent scale makes of it. Either may
  // be mirrored.
  void AddBoxAlong(Vector2 center, Vector2 halfX, Vector2 halfY);
  void AddCircle(Vector2 center, float radius);
  void AddConvex(std::span<const Vector2> points);  // 3 to 8 points of a convex polygon
  void AddEdge(Vector2 a, Vector2 b);
  // The first `limit` points of an outline, with a warning when it has more.
  std::span<const Vector2> Limited(const std::vector<Vector2>& points, size_t limit) const;

 private:
  friend class ContactTracker;
  friend class PhysicsWorld;
  friend class Rigidbody2D;

  void Build(b2Body& body, const ShapeFrame& frame);
  bool FieldsChanged() const { return offset != builtOffset_ || ShapeChanged(); }
  // A new material reaches the fixtures and the contacts they are in, without a rebuild.
  bool MaterialChanged() const { return friction() != builtFriction_ || bounciness() != builtBounciness_; }
  void ApplyMaterial();
  void DestroyFixtures();
  void AddFixture(const b2Shape& shape);

  PhysicsWorld* world_ = nullptr;  // set while the collider is in the world
  Rigidbody2D* body_ = nullptr;
  b2Body* ownBody_ = nullptr;   // the static body of a collider without a Rigidbody2D
  b2Body* building_ = nullptr;  // while CreateShapes runs
  // While ShapeBounds runs CreateShapes: the box the pieces make, and how many there are.
  b2AABB* measuring_ = nullptr;
  int measured_ = 0;
  std::vector<b2Fixture*> fixtures_;
  std::vector<ColliderTouch> touches_;
  std::vector<Ref<Collider2D>> ignored_;  // see PhysicsWorld::IgnoreCollision; both sides hold it
  ShapeFrame frame_;                      // what the fixtures were built with
  Vector2 builtOffset_;
  bool builtTrigger_ = false;
  float builtFriction_ = PhysicsMaterial2D::kDefaultFriction;
  float builtBounciness_ = 0;
  uint32_t placedVersion_ = 0;  // the transform's version when last placed
  bool farReported_ = false;    // see PhysicsWorld::ReportUnusablePosition
  int layer_ = 0;               // the layer the fixtures were filtered with
  uint32_t heardHooks_ = 0;     // see ContactTracker::HooksHeard
  uint64_t heardStep_ = 0;
  size_t index_ = 0;      // in the world's list
  bool pending_ = false;  // enabled, waiting to be put on a body
};

}  // namespace fennec
