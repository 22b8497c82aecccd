#pragma once

#include "platform/animation/state_hook.h"

namespace fennec {

// A flyer's death state, the first of three: entering stops its controller; leaving
// lets the body fall (gravity 3, its height no longer held).
class BatDeath : public StateHook {
 public:
  static constexpr float kFallGravity = 3;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace fennec
