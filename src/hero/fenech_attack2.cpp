/*
 * Runs the air attack: entering draws the sword through FenechAttack's helpers and starts the
 * clock, updates try the strike inside a window, and leaving clears the pose. The window opens
 * after a delay in seconds, counted here, but closes at a share of the animation, taken from the
 * animator.
 */
#include "hero/fenech_attack2.h"

#include "hero/fenech_attack.h"
#include "hero/fenech_character_controller.h"
#include "hero/weapon.h"
#include "platform/animation/animator.h"
#include "platform/core/time.h"
#include "platform/render/particle_system.h"

namespace fennec {
namespace {

ParticleSystem* Particles(GameObject* o) {
  return o != nullptr ? o->GetComponent<ParticleSystem>() : nullptr;
}

}  // namespace

void FenechAttack2::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  controller = animator.GetComponent<FenechCharacterController>();
  FenechCharacterController* hero = controller.get();
  if (hero != nullptr) {
    weapon = hero->weapon;
    weaponTrigger = hero->weaponTrigger;
    slash3 = hero->slash3;
  }
  animator.SetBool("AttackInAir", true);
  FenechAttack::DrawSword(animator, hero, weapon.get());
  if (ParticleSystem* p = Particles(slash3.get())) p->Play();
  deltaTime = 0;
  isAttackApplyed = false;
  attackDelay = animator.GetFloat("AttackDelay1");
}

void FenechAttack2::OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int) {
  deltaTime += animator.time().deltaTime;
  // In a state one second long with a delay of 0.2, strikes are tried from 0.2 s until just before
  // 0.8 s. A delay past that end means no strike at all.
  if (isAttackApplyed || deltaTime + FenechAttack::kTimeSlack < attackDelay ||
      state.normalizedTime + kWindowSlack >= kWindowEnd)
    return;
  // A false result leaves the window open, so the next frame tries again while the hero moves on.
  if (Weapon* reach = FenechAttack::Reach(weaponTrigger.get())) isAttackApplyed = reach->PerformAttack();
}

void FenechAttack2::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
  if (ParticleSystem* p = Particles(slash3.get())) p->Stop();
  animator.SetBool("AttackInAir", false);
  FenechAttack::SheatheSword(animator, controller.get(), weapon.get());
}

namespace {

const bool kRegistered = RegisterStateHook<FenechAttack2>("FenechAttack2", [](auto& t) {
  t.Field("attackDelay", &FenechAttack2::attackDelay);
  t.Field("deltaTime", &FenechAttack2::deltaTime);
  t.Field("isAttackApplyed", &FenechAttack2::isAttackApplyed);
  for (const char* name : {"AttackInAir", "Attack1", "IsAttackingOnGround"})
    t.WritesParameter(name, AnimatorParameterType::Bool);
});

}  // namespace
}  // namespace fennec
