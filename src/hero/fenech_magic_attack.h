#pragma once

#include "platform/animation/state_hook.h"
#include "platform/scene/object.h"

namespace fennec {

class FenechCharacterController;

// On the hero's magic attack state: the hero counts as attacking while it casts.
class FenechMagicAttack : public StateHook {
 public:
  Ref<FenechCharacterController> controller;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace fennec
