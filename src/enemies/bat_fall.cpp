/*
 * Entry looks up the ground checker through the animator's EnemyController; each update then polls
 * it and raises "Ground" on contact.
 */
#include "enemies/bat_fall.h"

#include "enemies/enemy_controller.h"
#include "hero/ground_checker.h"
#include "platform/animation/animator.h"

namespace fennec {

void BatFall::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  const auto* c = animator.GetComponent<EnemyController>();
  // Assigned even without a controller, so no checker from an earlier entry is kept.
  groundChecker = c != nullptr ? c->groundChecker : Ref<GroundChecker>{};
}

void BatFall::OnStateUpdate(Animator& animator, const AnimatorStateInfo&, int) {
  if (const GroundChecker* g = groundChecker.get(); g != nullptr && g->isGrounded)
    animator.SetBool("Ground", true);
}

namespace {

const bool kRegistered = RegisterStateHook<BatFall>(
    "BatFall", [](auto& t) { t.WritesParameter("Ground", AnimatorParameterType::Bool); });

}  // namespace
}  // namespace fennec
