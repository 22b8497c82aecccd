#pragma once

#include <array>
#include <vector>

#include "mechanisms/activate_object_base.h"
#include "platform/physics/contact_filter_2d.h"

namespace fennec {

class Collider2D;

// A lever, a switch or a trigger zone. The hero uses a lever by standing at it and
// pressing "Activate" (or touching the lever itself); a single-use one then stays on, a
// repeatable one flips its lever between its two positions at each use and may toggle
// doors. A trigger zone (ActivateOnEnter, ActivateOnEnemyEnter) comes on when the hero
// or an enemy walks into it, once: its box collider goes off with it.
class ActivateObject : public ActivateObjectBase {
 public:
  bool isTouched = false;                  // one of its colliders overlaps the hero this physics step
  std::vector<Ref<Collider2D>> colliders;  // start: its own colliders
  bool CanActivateFewTimes = false;        // a switch that can be used again and again
  Ref<GameObject> ActivateArrow;           // shown once used
  Ref<GameObject> enableObject;            // its box collider is switched on once used
  bool OpenOrClose = false;                // a repeatable switch that toggles its OpenFewDoors
  bool ActivateOnEnter = false;            // the hero walking in activates it
  bool ActivateOnEnemyEnter = false;       // an enemy walking in activates it
  int32_t number = 1;                      // the lever's position, 1 or 2
  // What the per-step overlap finds: only shapes tagged "Player" count, so that the
  // hero's untagged child shapes (its ground probe, its sword's reach) do not.
  ContactFilter2D playerFilter;
  std::array<Collider2D*, 4> colliderResults{};

  void Start() override;
  // The end state of a used switch as well: its enableObject's box collider on.
  void SilentActivate() override;
  // One use by the hero, as the "Activate" button or a touch on the lever gives it.
  void Use();

  void FixedUpdate() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;

 private:
  bool HeroInside();
  bool TouchedThisFrame() const;
  void UseOnce();
  void UseAgain();
  void EnableObjectCollider();
  void ShowArrow();
  void SwitchOffBox();
};

}  // namespace fennec
