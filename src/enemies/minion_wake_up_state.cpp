/*
 * Holds the controller's Idleness flag up for as long as the waking animation state lasts, and
 * lowers it on exit; MeleeAttacker::FixedUpdate is one of the places that stop on it.
 */
#include "enemies/minion_wake_up_state.h"

#include "enemies/enemy_controller.h"
#include "platform/animation/animator.h"

namespace fennec {

void MinionWakeUpState::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  controller = animator.GetComponent<EnemyController>();
  if (EnemyController* c = controller.get()) c->Idleness = true;
}

void MinionWakeUpState::OnStateExit(Animator&, const AnimatorStateInfo&, int) {
  if (EnemyController* c = controller.get()) c->Idleness = false;
}

namespace {

const bool kRegistered = RegisterStateHook<MinionWakeUpState>("MinionWakeUpState", [](auto&) {});

}  // namespace
}  // namespace fennec
