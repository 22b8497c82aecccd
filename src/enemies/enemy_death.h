#pragma once

#include "platform/animation/state_hook.h"
#include "platform/scene/object.h"

namespace fennec {

class EnemyController;

// On an enemy's death state: the body stops, the controller goes off, and once the
// animation has played through the controller runs the death (DieAndRespawn), once.
class EnemyDeath : public StateHook {
 public:
  Ref<EnemyController> controller;
  bool inProgress = false;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace fennec
