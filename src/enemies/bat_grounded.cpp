/*
 * Entry arms a latch, and the first update after a full play-through spends it, stills the body
 * and starts the death.
 */
#include "enemies/bat_grounded.h"

#include "enemies/enemy_controller.h"
#include "platform/animation/animator.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/game_object.h"

namespace fennec {

void BatGrounded::OnStateEnter(Animator&, const AnimatorStateInfo&, int) { inProgress = true; }

void BatGrounded::OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int) {
  // A normalizedTime of 1 is one whole play-through; at 0.99 it still waits.
  if (!inProgress || state.normalizedTime < 1) return;
  // Cleared first, so later updates return early until the state is entered again.
  inProgress = false;
  if (auto* body = animator.gameObject().GetComponentInChildren<Rigidbody2D>(true)) {
    body->gravityScale = 0;
    body->simulated = false;
    body->constraints = RigidbodyConstraints2D::kFreezePositionX | RigidbodyConstraints2D::kFreezeRotation;
  }
  if (auto* c = animator.GetComponent<EnemyController>()) c->DieAndRespawn();
}

namespace {

const bool kRegistered = RegisterStateHook<BatGrounded>(
    "BatGrounded", [](auto& t) { t.Field("inProgress", &BatGrounded::inProgress); });

}  // namespace
}  // namespace fennec
