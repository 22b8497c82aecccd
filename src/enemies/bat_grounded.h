#pragma once

#include "platform/animation/state_hook.h"

namespace fennec {

// A dead flyer on the ground: once the state has played through, the body is held
// where it lies and the controller runs the death (DieAndRespawn), once.
class BatGrounded : public StateHook {
 public:
  bool inProgress = false;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace fennec
