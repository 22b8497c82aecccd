/*
 * Sets the hero controller's attacking flag when the animator enters the magic attack state and
 * clears it on leaving; both hooks share the controller reference cached on entry.
 */
#include "hero/fenech_magic_attack.h"

#include "hero/fenech_character_controller.h"
#include "platform/animation/animator.h"

namespace fennec {

void FenechMagicAttack::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  controller = animator.GetComponent<FenechCharacterController>();
  if (FenechCharacterController* c = controller.get()) c->attacking = true;
}

void FenechMagicAttack::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
  // Looks the controller up again when entry found none; if there is still none, nothing is
  // cleared.
  if (controller == nullptr) controller = animator.GetComponent<FenechCharacterController>();
  if (FenechCharacterController* c = controller.get()) c->attacking = false;
}

namespace {
const bool kRegistered = RegisterStateHook<FenechMagicAttack>("FenechMagicAttack", [](auto&) {});
}  // namespace

}  // namespace fennec
