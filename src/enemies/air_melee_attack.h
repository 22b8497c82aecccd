#pragma once

#include "platform/animation/state_hook.h"
#include "platform/scene/object.h"

namespace fennec {

class FenechStats;

// On a flyer's dive hit state: "AttackDelay" into it the hero takes "AttackDamage",
// with no further test of reach (the dive tested it); leaving it sends the flyer home.
class AirMeleeAttack : public StateHook {
 public:
  static constexpr float kTimeSlack = 1e-5f;

  Ref<FenechStats> playerStats;  // entering: the hero's
  float deltaTime = 0;
  float attackDelay = 0;
  float attackDamage = 0;
  bool isAttackApplyed = false;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace fennec
