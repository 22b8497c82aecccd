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
class Rigidbody2D;

// A flyer's dive: once its controller starts one, the enemy flies to where the hero was
// at that moment, strikes ("AirMeleeAttack") if the hero is still in its reach, then
// turns and flies back to where it began. A hit's push pauses the flight: it moves
// only while its body is at rest.
class AirMeleeAttacker : public Component {
 public:
  static constexpr float ATTACK_SPEED = 0.1f;  // metres per physics step
  static constexpr float kArrived = 0.5f;      // metres from the hero's point
  static constexpr float kBackHome = 0.1f;     // metres from where the dive began
  static constexpr int kMaxFound = 16;

  float attackDelay = 0.5f;
  float attackDamage = 20;
  Vector3 offset;
  float radius = 0;
  Ref<Animator> animator;
  Ref<FenechCharacterController> player;
  Ref<EnemyController> controller;
  Vector3 originPoint;
  Vector3 destinationPoint;
  bool attackingHero = false;
  bool goingToHero = false;
  bool goingBack = false;
  Ref<Rigidbody2D> attackerRB;

  bool hitsHero() const { return hitsHero_; }
  // Turns the enemy and sends it home.
  void GoBackToOriginPoint();

  void Start() override;
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  void WriteParameters();
  // One step toward `to` while the body is at rest.
  void StepToward(const Vector3& to);

  PhysicsWorld* physics_ = nullptr;  // start: the engine's, which outlives every component
  bool hitsHero_ = false;
  std::array<Collider2D*, kMaxFound> found_{};
};

}  // namespace fennec
