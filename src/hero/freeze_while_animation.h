#pragma once

#include "platform/animation/state_hook.h"
#include "platform/scene/object.h"

namespace fennec {

class FenechCharacterController;

// On a hero animation state: the hero is frozen while the state lasts.
class FreezeWhileAnimation : public StateHook {
 public:
  Ref<FenechCharacterController> controller;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace fennec
