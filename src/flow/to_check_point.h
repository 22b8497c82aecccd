#pragma once

#include "platform/animation/state_hook.h"
#include "platform/scene/object.h"

namespace fennec {

class FenechCharacterController;
class FenechStats;

// On the hero's story death state, in which the hero dies and is carried back: entering
// it slows time to half, stills the hero and switches it off; leaving it hides the hero
// and lets the controller choose between a respawn at a checkpoint and the death panel.
class ToCheckPoint : public StateHook {
 public:
  // The layers that stop meeting while the hero dies: the hero's and the enemies'.
  static constexpr int kPlayerLayer = 8;
  static constexpr int kEnemyLayer = 11;
  static constexpr float kDeathTimeScale = 0.5f;

  Ref<FenechCharacterController> controller;
  Ref<FenechStats> stats;
  bool inProgress = false;  // the state runs

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;

 private:
  bool layersIgnoredBefore_ = false;
};

}  // namespace fennec
