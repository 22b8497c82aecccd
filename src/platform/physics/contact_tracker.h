#pragma once

#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <span>
#include <vector>

#include "platform/physics/collider_touch.h"
#include "platform/physics/spare_lists.h"
#include "platform/reflection/value_type.h"

namespace fennec {

class Collider2D;
class Collision2D;
class GameObject;

// Turns Box2D's contact reports into the enter, stay and exit callbacks of components.
//
// Design note. Box2D may report a pair's begin and end several times within a step
// (one report per pair of fixtures, and again when a fixture is rebuilt), and reports an
// end outside the step when a fixture or body goes. So the reports only count touching
// fixture contacts per pair of colliders (ColliderTouch, held by both colliders), and
// callbacks are derived after each step from that state: touching and not yet entered is
// an enter, touching and entered a stay, no longer touching an exit. Pairs Box2D never
// makes (neither body dynamic) are marked touching by the world's own test instead.
//
// Callbacks go, after the step, to every enabled component that overrides the hook on
// the collider's object and, when the collider moves with a body on another object, on
// that object too; never to an inactive object or one queued for destruction. A collider
// leaving the world (disabled, deactivated, destroyed) ends its pairs at once: the exits
// owed are delivered right away, while the collider still exists, so no callback ever
// names a collider that is gone.
class ContactTracker final : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  // Starts the bookkeeping of a new step; pairs marked in earlier steps stop touching.
  void NextStep() { ++step_; }
  // Notes that a and b overlap in this step though Box2D makes no contact for them.
  void MarkTouching(Collider2D& a, Collider2D& b, bool trigger);
  // Delivers this step's callbacks, pairs in the order of `colliders`.
  void Dispatch(std::span<Collider2D* const> colliders);

  // A collider leaves the world: all its pairs end now. The exits owed wait on a stack
  // until DeliverTaken(mark), with the mark this returned, so that the caller can first
  // finish taking the collider out.
  size_t TakeTouches(Collider2D& collider);
  void DeliverTaken(size_t mark);

  // Whether the collider touched one on these layers in the last step.
  bool IsTouchingLayers(const Collider2D& collider, LayerMask layers) const;

 private:
  enum class Kind : uint8_t { Enter, Stay, Exit, EnterThenExit };
  struct Event {
    Collider2D* a;
    Collider2D* b;
    Kind kind;
    bool trigger;
    bool toA = true;  // exits: which sides were told enter
    bool toB = true;
  };

  static ColliderTouch* Find(Collider2D& c, const Collider2D& other);
  static void Erase(Collider2D& c, const Collider2D& other);
  ColliderTouch* FindOrAdd(Collider2D& a, Collider2D& b, bool trigger);
  static bool IsTouching(const ColliderTouch& t, uint64_t step);
  bool Touching(const ColliderTouch& t) const { return IsTouching(t, step_); }
  // The contact hooks the components that would hear this collider override; worked
  // out once a step.
  uint32_t HooksHeard(Collider2D& c) const;
  void Count(b2Contact* contact, int delta);
  void Deliver(const Event& e);
  // kind: 0 enter, 1 stay, 2 exit. `self` is the receiving side's collider.
  void Send(int kind, bool trigger, Collider2D& self, Collider2D& other);
  void SendTo(GameObject& object, int kind, bool trigger, Collider2D& other, Collision2D& collision);
  // The relative velocity and, with `withContacts`, this step's contact points.
  static void Describe(Collision2D& collision, bool withContacts);

  uint64_t step_ = 1;
  std::vector<Event> events_;  // this step's, in order
  std::vector<Event> taken_;   // exits owed by colliders leaving the world; a stack
  SpareLists<ColliderTouch> spareTouches_;
};

}  // namespace fennec
