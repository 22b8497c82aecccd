#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/sequence/sequence.h"

namespace fennec {

class Collider2D;
class EnemyStats;
class Rigidbody2D;

// A stone that falls onto enemies: the enemy it lands in takes `damage` and a long stun
// of `stunTime`; the stone then stops meeting anything and goes once the stun is over.
// Falling fast it passes through the ground (its solid shape goes off below -10 m/s),
// and it is removed below -50 m/s.
class StoneEnemyDamage : public Component {
 public:
  static constexpr float kPassThroughSpeed = -10;  // m/s
  static constexpr float kLostSpeed = -50;

  float damage = 0;
  float stunTime = 0;  // seconds
  Ref<EnemyStats> stats;
  Ref<Rigidbody2D> rb;
  Ref<Collider2D> mainCollider;  // the last solid one

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(Collider2D& other) override;

 private:
  Sequence Stun();
};

}  // namespace fennec
