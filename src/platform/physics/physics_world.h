#pragma once

#include <box2d/b2_collision.h>
#include <box2d/b2_world_callbacks.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/math/vector.h"
#include "platform/physics/contact_filter_2d.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/raycast_hit_2d.h"
#include "platform/physics/spare_lists.h"

class b2Body;
class b2Fixture;
class b2Shape;
class b2World;
struct b2Transform;

namespace fennec {

class Collider2D;
class Engine;
class GameObject;
class PlatformEffector2D;
class Rigidbody2D;
struct ShapeFrame;

// The 2D physics of an engine, on Box2D: the bodies and colliders of the live scenes,
// the layer collision matrix, the fixed step with its contact callbacks, and the
// queries. Components reach it with engine().system<PhysicsWorld>(). The order of a
// step is in docs/physics.md.
//
// Queries write into buffers their callers own and allocate nothing; each returns the
// colliders of the world as of the last step (and colliders enabled since).
class PhysicsWorld final : public EngineSystem, private b2ContactFilter, private b2ContactListener {
 public:
  static constexpr Vector2 kDefaultGravity{0, -9.81f};
  // Casts are cut at this length (metres): Box2D needs finite segments.
  static constexpr float kMaxCastDistance = 10000;

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vector2 gravity() const;  // m/s²
  void SetGravity(Vector2 gravity);

  // ---- layers ----
  // Whether layers a and b pass through each other (from content/project.json, and
  // from run-time changes). A change re-filters the contacts that exist: those between
  // the two layers end at the next step, and overlapping bodies meet again after it.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;
  // Whether two given colliders pass through each other, whatever their layers say. It
  // acts as a layer change does (contacts between them end at the next step) and lasts
  // while both exist, through disabling and enabling; queries are not affected.
  void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore = true);
  bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b) const;

  // ---- queries ----
  // The nearest hit along the ray, or an empty one. A ray that starts inside a
  // collider hits it at distance 0.
  RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kMaxCastDistance,
                       const ContactFilter2D& filter = {});
  // Every hit, nearest first, one per collider: the count written (the nearest ones
  // when there are more than `results` holds).
  int RaycastAll(Vector2 origin, Vector2 direction, float distance, const ContactFilter2D& filter,
                 std::span<RaycastHit2D> results);
  RaycastHit2D Linecast(Vector2 start, Vector2 end, const ContactFilter2D& filter = {});
  int LinecastAll(Vector2 start, Vector2 end, const ContactFilter2D& filter, std::span<RaycastHit2D> results);

  // The colliders overlapping a shape, in the order found, each once: the count written.
  // The single forms return the first found, or null.
  Collider2D* OverlapCircle(Vector2 center, float radius, const ContactFilter2D& filter = {});
  int OverlapCircleAll(Vector2 center, float radius, const ContactFilter2D& filter,
                       std::span<Collider2D*> results);
  // `size` is the box's full width and height; `angle` degrees about z.
  Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle, const ContactFilter2D& filter = {});
  int OverlapBoxAll(Vector2 center, Vector2 size, float angle, const ContactFilter2D& filter,
                    std::span<Collider2D*> results);
  Collider2D* OverlapPoint(Vector2 point, const ContactFilter2D& filter = {});
  int OverlapPointAll(Vector2 point, const ContactFilter2D& filter, std::span<Collider2D*> results);
  // The colliders overlapping `collider`, except those of its own body.
  int OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                      std::span<Collider2D*> results);
  bool IsTouchingLayers(const Collider2D& collider, LayerMask layers) const;
  // The layers of the objects tagged `tag` that have colliders: a query for such an
  // object need look on no other (and skips the broad phase when none of them is near).
  // Kept for the last tag asked until a collider comes or goes or an object changes its
  // tag or layer.
  LayerMask LayersOfTag(std::string_view tag);

  // ---- the frame ----
  void BeginFrame(Engine& engine) override;
  void FixedStep(Engine& engine) override;
  void AfterUpdate(Engine& engine) override;

  // ---- for the physics components ----
  void AddBody(Rigidbody2D& body);
  void RemoveBody(Rigidbody2D& body);
  void AddCollider(Collider2D& collider);
  void RemoveCollider(Collider2D& collider);
  // One-way platforms join while enabled; contacts already passing through go on.
  void AddEffector(PlatformEffector2D& effector);
  void RemoveEffector(PlatformEffector2D& effector);
  // Puts the colliders enabled since the last step on their bodies, so that queries
  // and bounds see them.
  void AttachPending();
  // Whether `body` is on its way through the one-way platform `platform` (a contact
  // between them began where the platform lets bodies through, and goes on).
  bool IsPassingThrough(const Rigidbody2D& body, const Collider2D& platform) const;
  // Box2D's world itself, for the benchmark that measures it alone.
  b2World& box2d() { return *world_; }
  // Says, once for each body (`reported`), that `object` was put where no body can go (a
  // position beyond physics::kMaxCoordinate, or not a number), so that its body staying
  // behind is not a silent mystery.
  static void ReportUnusablePosition(const GameObject& object, Vector2 position, bool& reported);

 private:
  friend class Rigidbody2D;

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  // Box2D's contact reports: those of contacts passing through a one-way platform stay
  // here (PreSolve switches them off each step), the rest go to the tracker.
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
  // Whether a contact that begins now passes through a one-way platform.
  bool PassesThrough(b2Contact& contact) const;
  const PlatformEffector2D* EffectorOf(const Collider2D& collider) const;
  bool Collides(int a, int b) const { return (masks_[static_cast<size_t>(a)] >> b & 1u) != 0; }
  // By their layers and the pairs told to ignore each other.
  bool Meet(const Collider2D& a, const Collider2D& b) const;

  // Takes in what code changed since the last look: fields, moved transforms, layers.
  void Sync();
  void SyncCollider(Collider2D& collider);
  void Attach(Collider2D& collider);
  // Takes the collider's fixtures out; returns the body it was on, whose mass the
  // caller then sets again.
  Rigidbody2D* Detach(Collider2D& collider);
  void Rebuild(Collider2D& collider, const ShapeFrame& frame);
  Rigidbody2D* NearestBody(const GameObject& object) const;
  ShapeFrame FrameOf(const Collider2D& collider) const;
  void WriteBack();
  // Box2D makes no contact between two bodies that are not dynamic; the triggers of
  // kinematic bodies are tested against the other non-dynamic colliders here.
  void TestKinematicTriggers();

  // Adds the colliders overlapping `shape` to results[found...]; the new count.
  template <class Accept>
  int Overlap(const b2Shape& shape, const b2Transform& at, const ContactFilter2D& filter,
              std::span<Collider2D*> results, int found, Accept&& accept);
  int Cast(Vector2 origin, Vector2 direction, float distance, const ContactFilter2D& filter,
           std::span<RaycastHit2D> results, bool nearestOnly);
  // Whether a shape on `layers` may lie within `box`. One box per layer around all its
  // shapes, made again at the first query after any shape may have moved, grown or
  // changed layer, lets a query for layers with nothing near skip the broad phase: a
  // hundred enemies looking for the one hero far away.
  bool LayersNear(const b2AABB& box, LayerMask layers);
  void ShapesMoved() { layerBoundsValid_ = false; }

  Engine& engine_;
  ContactTracker tracker_;  // before the world, which reports to it through us
  std::unique_ptr<b2World> world_;
  b2Body* ground_ = nullptr;  // the anchor of position locks
  std::array<uint32_t, 32> masks_;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<Collider2D*> pending_;
  std::vector<PlatformEffector2D*> effectors_;
  // Contacts judged to pass through a one-way platform when they began; each leaves at
  // its end, which Box2D reports before it frees the contact.
  std::vector<b2Contact*> passing_;
  std::vector<Rigidbody2D*> writeOrder_;  // deepest first, so parents carry children
  bool orderDirty_ = true;
  std::vector<Collider2D*> scratch_;
  std::vector<Collider2D*> retrigger_;
  std::array<b2AABB, 32> layerBounds_{};
  uint32_t layersWithShapes_ = 0;
  bool layerBoundsValid_ = false;
  uint64_t layerChangesSeen_ = 0;
  // LayersOfTag's answer, and what it was made from.
  std::string taggedLayersTag_;
  LayerMask taggedLayers_;
  bool taggedLayersValid_ = false;
  uint64_t taggedLayerChangesSeen_ = 0;
  uint64_t tagChangesSeen_ = 0;
  SpareLists<b2Fixture*> spareFixtures_;
  SpareLists<Collider2D*> spareColliders_;
};

}  // namespace fennec
