#pragma once

#include "platform/animation/state_hook.h"
#include "platform/scene/object.h"

namespace fennec {

class EnemyController;

// On a minion's waking state: it neither moves nor strikes while it lasts (Idleness).
class MinionWakeUpState : public StateHook {
 public:
  Ref<EnemyController> controller;  // entering: the controller on the animator's object

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace fennec
