/*
 * Raises IsShootingState on the controller while the animation state lasts; EnemyStats::TakeDamage
 * reads that flag before it sets the "Damaged" trigger, so the shot is not cut short.
 */
#include "enemies/enemy_shooting_state.h"

#include "enemies/enemy_controller.h"
#include "platform/animation/animator.h"

namespace fennec {

void EnemyShootingState::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  controller = animator.GetComponent<EnemyController>();
  if (EnemyController* c = controller.get()) c->IsShootingState = true;
}

void EnemyShootingState::OnStateExit(Animator&, const AnimatorStateInfo&, int) {
  if (EnemyController* c = controller.get()) c->IsShootingState = false;
}

namespace {

const bool kRegistered = RegisterStateHook<EnemyShootingState>("EnemyShootingState", [](auto&) {});

}  // namespace
}  // namespace fennec
