#pragma once

#include "platform/animation/state_hook.h"
#include "platform/scene/object.h"

namespace fennec {

class GroundChecker;

// A dead flyer falling: it lands (the bool "Ground") once its ground checker finds
// ground.
class BatFall : public StateHook {
 public:
  Ref<GroundChecker> groundChecker;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace fennec
