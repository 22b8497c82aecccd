#pragma once

#include <vector>

#include "platform/animation/state_hook.h"
#include "platform/scene/object.h"

namespace fennec {

class Damage;

// On an enemy's melee attack state: its damage zones (the Damage components under the
// enemy, its own object's aside) deal "AttackDamage" for 0.2 s, from "AttackDelay"
// into the state.
class MeleeAttack : public StateHook {
 public:
  static constexpr float kWindow = 0.2f;      // seconds the zones stay open
  static constexpr float kTimeSlack = 1e-5f;  // a sum of frame times falls a hair short

  float deltaTime = 0;  // seconds in the state
  float attackDelay = 0;
  float attackDamage = 0;
  bool isAttackApplyed = false;
  std::vector<Ref<Damage>> damageList;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;

 private:
  void Open(Animator& animator);
  void Close(Animator& animator);

  bool closed_ = false;
  std::vector<Damage*> scratch_;
};

}  // namespace fennec
