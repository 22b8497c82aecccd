#pragma once

#include "platform/animation/state_hook.h"

namespace fennec {

// On the chest's opening state: notes the chest as opened, lights its flare a little
// into the opening, and releases the bottles (their drop states and pop clips) as the
// state ends.
class OpenChest : public StateHook {
 public:
  static constexpr int kFlareFrame = 33;  // updates of the state before the flare lights

  float counter = 0;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace fennec
