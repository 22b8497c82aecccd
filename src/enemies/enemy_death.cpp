/*
 * Ties an enemy's death to its animation. Entering the state stops its physics body, disables its
 * controller and plays the damage effect; the updates then wait for the animation to finish before
 * they call DieAndRespawn.
 */
#include "enemies/enemy_death.h"

#include "enemies/enemy_controller.h"
#include "enemies/enemy_stats.h"
#include "platform/animation/animator.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"

namespace fennec {

void EnemyDeath::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  inProgress = true;
  GameObject& enemy = animator.gameObject();
  if (auto* body = enemy.GetComponentInChildren<Rigidbody2D>(true)) body->simulated = false;
  controller = enemy.GetComponent<EnemyController>();
  if (EnemyController* c = controller.get()) c->SetEnabled(false);
  if (const auto* stats = enemy.GetComponent<EnemyStats>()) {
    if (ParticleSystem* p = stats->EnemyDamageEffect.get()) p->Play();
  }
}

void EnemyDeath::OnStateUpdate(Animator&, const AnimatorStateInfo& state, int) {
  if (!inProgress || state.normalizedTime < 1) return;
  // Cleared before the call, so later updates in the same state return early; only entering the
  // state again arms it.
  inProgress = false;
  if (EnemyController* c = controller.get()) c->DieAndRespawn();
}

namespace {

const bool kRegistered = RegisterStateHook<EnemyDeath>(
    "EnemyDeath", [](auto& t) { t.Field("inProgress", &EnemyDeath::inProgress); });

}  // namespace
}  // namespace fennec
