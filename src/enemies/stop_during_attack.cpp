/*
 * Raises a flag on the enemy's controller when the animation state begins and lowers it when the
 * state ends.
 */
#include "enemies/stop_during_attack.h"

#include "enemies/enemy_controller.h"
#include "platform/animation/animator.h"

namespace fennec {

void StopDuringAttack::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  controller = animator.GetComponent<EnemyController>();
  if (EnemyController* c = controller.get()) c->FreezeWhileAttack = true;
}

void StopDuringAttack::OnStateExit(Animator&, const AnimatorStateInfo&, int) {
  // Uses the controller kept at entry; without one, nothing changes.
  if (EnemyController* c = controller.get()) c->FreezeWhileAttack = false;
}

namespace {

const bool kRegistered = RegisterStateHook<StopDuringAttack>("StopDuringAttack", [](auto&) {});

}  // namespace
}  // namespace fennec
