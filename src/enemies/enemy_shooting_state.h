#pragma once

#include "platform/animation/state_hook.h"
#include "platform/scene/object.h"

namespace fennec {

class EnemyController;

// On a shooting state: a hit does not interrupt it with "Damaged" while it lasts (IsShootingState).
class EnemyShootingState : public StateHook {
 public:
  Ref<EnemyController> controller;  // entering: the controller on the animator's object

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace fennec
