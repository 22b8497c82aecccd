#include "hero/freeze_while_animation.h"

#include "hero/fenech_character_controller.h"
#include "platform/animation/animator.h"

namespace fennec {

void FreezeWhileAnimation::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  controller = animator.GetComponent<FenechCharacterController>();
  if (FenechCharacterController* c = controller.get()) c->SetFreezed(true);
}

void FreezeWhileAnimation::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
  if (controller == nullptr) controller = animator.GetComponent<FenechCharacterController>();
  // An open dialog box would keep the hero held; the game has none yet.
  if (FenechCharacterController* c = controller.get()) c->SetFreezed(false);
}

namespace {
const bool kRegistered = RegisterStateHook<FreezeWhileAnimation>("FreezeWhileAnimation", [](auto&) {});
}  // namespace

}  // namespace fennec
