#pragma once

#include "platform/animation/state_hook.h"
#include "platform/scene/object.h"

namespace fennec {

class FenechCharacterController;

// On the hero's heavy hit-reaction states: the hero is stunned while one plays, and a
// slow-down still in effect when it ends is applied again.
class ExtraDamaged : public StateHook {
 public:
  Ref<FenechCharacterController> controller;  // the hero's, found on entering

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace fennec
