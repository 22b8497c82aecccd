/*
 * Counts game time inside an animation state and lands a single hit on the hero once the delay has
 * passed. Delay and damage are read from animator parameters that AirMeleeAttacker writes, and
 * leaving the state calls that component to begin the flight home. A state left before the delay
 * is over deals no damage.
 */
#include "enemies/air_melee_attack.h"

#include "enemies/air_melee_attacker.h"
#include "hero/fenech_stats.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace fennec {

void AirMeleeAttack::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  GameObject* hero = animator.engine().FindWithTag("Player");
  playerStats = hero != nullptr ? hero->GetComponent<FenechStats>() : nullptr;
  attackDelay = animator.GetFloat("AttackDelay");
  attackDamage = animator.GetFloat("AttackDamage");
  deltaTime = 0;
  // Cleared on each entry; otherwise only the first strike would ever land.
  isAttackApplyed = false;
}

void AirMeleeAttack::OnStateUpdate(Animator& animator, const AnimatorStateInfo&, int) {
  deltaTime += animator.time().deltaTime;
  // The slack absorbs rounding in the summed frame times: with a delay of 0.5, a sum of 0.499995
  // already counts.
  if (isAttackApplyed || deltaTime + kTimeSlack < attackDelay) return;
  isAttackApplyed = true;
  if (FenechStats* hero = playerStats.get()) hero->TakeDamage(attackDamage, attackDamage, true);
}

void AirMeleeAttack::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
  if (auto* dive = animator.GetComponent<AirMeleeAttacker>()) dive->GoBackToOriginPoint();
}

namespace {

const bool kRegistered = RegisterStateHook<AirMeleeAttack>("AirMeleeAttack", [](auto& t) {
  t.Field("deltaTime", &AirMeleeAttack::deltaTime);
  t.Field("attackDelay", &AirMeleeAttack::attackDelay);
  t.Field("attackDamage", &AirMeleeAttack::attackDamage);
  t.Field("isAttackApplyed", &AirMeleeAttack::isAttackApplyed);
});

}  // namespace
}  // namespace fennec
