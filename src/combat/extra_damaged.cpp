/*
 * Keeps two flags on the hero's controller raised for as long as the animation state lasts, and
 * lowers the speed again on leaving if a slow-down is still running.
 */
#include "combat/extra_damaged.h"

#include "hero/fenech_character_controller.h"
#include "platform/animation/animator.h"

namespace fennec {

void ExtraDamaged::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  controller = animator.GetComponent<FenechCharacterController>();
  if (FenechCharacterController* c = controller.get()) {
    c->Stunned = true;
    c->ExtraDamaged = true;
  }
}

void ExtraDamaged::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
  if (controller == nullptr) controller = animator.GetComponent<FenechCharacterController>();
  FenechCharacterController* c = controller.get();
  if (c == nullptr) return;
  c->Stunned = false;
  c->ExtraDamaged = false;
  // Without this test a hero who was not slowed would leave the state with reduced speed.
  if (c->SlowedDown) c->DecreaseSpeed(FenechCharacterController::kSlowDownRatio);
}

namespace {
const bool kRegistered = RegisterStateHook<ExtraDamaged>("ExtraDamaged", [](auto&) {});
}  // namespace

}  // namespace fennec
