#pragma once

#include <array>

#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

class Animator;
class Collider2D;
class EnemyController;
class FenechCharacterController;
class PhysicsWorld;

// An enemy's melee reach: each physics step it looks for the hero in a circle in front
// of the enemy and holds the animation bool "MeleeAttack" while the living hero is in
// it; the attack state then opens the enemy's damage zones (MeleeAttack).
class MeleeAttacker : public Component {
 public:
  static constexpr int kMaxFound = 16;

  float attackDelay = 0.5f;  // seconds into the attack state the zones open
  float attackDamage = 20;
  Vector3 offset;    // the circle's centre from the enemy facing right; mirrored facing left
  float radius = 0;  // metres
  Ref<Animator> animator;
  Ref<FenechCharacterController> player;
  Ref<EnemyController> controller;

  bool hitsHero() const { return hitsHero_; }
  // Where the circle is now.
  Vector3 Centre() const;

  void Start() override;
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  void WriteParameters();

  PhysicsWorld* physics_ = nullptr;  // start: the engine's, which outlives every component
  bool hitsHero_ = false;
  std::array<Collider2D*, kMaxFound> found_{};
};

}  // namespace fennec
