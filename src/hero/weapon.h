#pragma once

#include <array>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

class Animator;
class BasicStats;
class CircleCollider2D;
class Collider2D;
class DestoyedObject;
class FenechStats;

// The sword's reach, on the hero's child "WeaponTrigger": a strike hurts every enemy
// and breaks every breakable in its circle, each once, whatever the number of its
// shapes there (a shape on a child of an enemy counts for the enemy whose body it
// moves with). The attack states ask for the strikes (FenechAttack, FenechAttack2).
class Weapon : public Component {
 public:
  static constexpr int kMaxInReach = 100;  // shapes looked at per strike

  Ref<Animator> animator;                                      // start: the hero's
  Ref<FenechStats> fenechStats;                                // start: the damage numbers
  std::vector<Ref<BasicStats>> currentEnemyStats;              // hit by the last strike, each once
  std::vector<Ref<DestoyedObject>> currentDestroyableObjects;  // broken by the last strike
  Ref<CircleCollider2D> weaponCollider;                        // start: on this object
  Ref<GameObject> fenech;                                      // start: the object tagged "Player"
  float attackDelay1 = 0.5f;  // seconds from the start of an attack state to its strike
  float attackDelay2 = 0.5f;  // published beside it; no hook uses it

  // One strike: each enemy in reach takes the hero's sword damage ± a random 1 (a hit
  // that can be blocked); each breakable breaks, except that one which takes several
  // hits (`Multiple`) only loses one of them while it has any left. True when at least
  // one enemy was hit.
  bool PerformAttack();

  // Publishes the delays to the hero's animator as "AttackDelay1" and "AttackDelay2".
  void Start() override;

 private:
  // The breakable takes one of its hits, or is listed to break when it has none left.
  void Strike(DestoyedObject& breakable);
  void PlayEffect(GameObject* effect);

  Ref<GameObject> krestSlash_;  // the hero's hit effects
  Ref<GameObject> lineSlash_;
  // Breakables that lost a hit in this strike: a second shape of one in reach takes
  // no second hit.
  std::vector<Ref<DestoyedObject>> struck_;
  std::array<Collider2D*, kMaxInReach> inReach_{};
};

}  // namespace fennec
