#pragma once

#include "platform/animation/state_hook.h"
#include "platform/scene/object.h"

namespace fennec {

class FenechCharacterController;

// On the hero's air attack state: shows the sword with its sound and the third slash,
// marks the hero attacking, and from "AttackDelay1" seconds into the state strikes on
// every update until a strike hits an enemy or 80 % of the state has passed.
class FenechAttack2 : public StateHook {
 public:
  // The strikes stop once the state's normalised time reaches this, give or take the
  // rounding of summed frame times (kWindowSlack).
  static constexpr float kWindowEnd = 0.8f;
  static constexpr float kWindowSlack = 1e-5f;

  Ref<FenechCharacterController> controller;  // entering: the hero's, and its children
  Ref<GameObject> weapon;
  Ref<GameObject> weaponTrigger;
  Ref<GameObject> slash3;
  float attackDelay = 0;         // entering: "AttackDelay1", seconds
  float deltaTime = 0;           // seconds in the state
  bool isAttackApplyed = false;  // a strike hit: no more in this state

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace fennec
