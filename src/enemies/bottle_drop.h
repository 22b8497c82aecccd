#pragma once

#include "platform/animation/state_hook.h"

namespace fennec {

// On a chest bottle's drop state: once the bottle has landed it can be picked up, and
// its animator rests. Its shape comes on then too, so a hero standing there takes it.
class BottleDrop : public StateHook {
 public:
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace fennec
