#pragma once

#include "platform/animation/state_hook.h"
#include "platform/scene/object.h"

namespace fennec {

class FenechCharacterController;

// On the hero's light hit-reaction state: leaving it ends the stun that the enemies,
// traps and bosses which push the hero back have set.
class Damaged : public StateHook {
 public:
  Ref<FenechCharacterController> controller;  // the hero's, found on entering

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace fennec
