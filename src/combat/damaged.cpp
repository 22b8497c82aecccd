/*
 * Clears the hero's Stunned flag when the animation state is left, through the controller looked
 * up on entry.
 */
#include "combat/damaged.h"

#include "hero/fenech_character_controller.h"
#include "platform/animation/animator.h"

namespace fennec {

void Damaged::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  controller = animator.GetComponent<FenechCharacterController>();
}

void Damaged::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
  // A second lookup for when entry found no controller; without one the flag would stay as it is.
  if (controller == nullptr) controller = animator.GetComponent<FenechCharacterController>();
  if (FenechCharacterController* c = controller.get()) c->Stunned = false;
}

namespace {
const bool kRegistered = RegisterStateHook<Damaged>("Damaged", [](auto&) {});
}  // namespace

}  // namespace fennec
