#pragma once

#include "platform/animation/state_hook.h"
#include "platform/scene/object.h"

namespace fennec {

class EnemyController;

// On an attack state that forbids running: the enemy stands while it lasts (FreezeWhileAttack).
class StopDuringAttack : public StateHook {
 public:
  Ref<EnemyController> controller;  // entering: the controller on the animator's object

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace fennec
