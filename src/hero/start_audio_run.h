#pragma once

#include "platform/animation/state_hook.h"
#include "platform/scene/object.h"

namespace fennec {

class FenechCharacterController;

// On the hero's landing state: entering it on the ground ends the flight that a jump
// began; leaving it plays the landing sound.
class StartAudioRun : public StateHook {
 public:
  Ref<FenechCharacterController> controller;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace fennec
