/*
 * Times one sword strike within an animator state. Entering copies the hero's references, plays a
 * slash, draws the sword and resets the clock. Updates add up the frame times and strike when the
 * delay is reached; leaving sheathes the sword. DrawSword, SheatheSword and Reach are static and
 * keep no state, so the air attack shares them.
 */
#include "hero/fenech_attack.h"

#include "hero/fenech_character_controller.h"
#include "hero/weapon.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/render/particle_system.h"

namespace fennec {
namespace {

ParticleSystem* Particles(GameObject* o) {
  return o != nullptr ? o->GetComponent<ParticleSystem>() : nullptr;
}

}  // namespace

void FenechAttack::DrawSword(Animator& animator, FenechCharacterController* hero, GameObject* sword) {
  animator.SetBool("Attack1", true);
  if (sword != nullptr) {
    sword->transform().SetLocalScale({1, 1, 1});
    if (auto* sound = sword->GetComponent<AudioSource>()) {
      Random& random = animator.engine().random();
      sound->volume = random.Range(0.8f, 1.0f);
      sound->pitch = random.Range(0.5f, 1.5f);
      sound->Play();
    }
  }
  if (hero == nullptr) return;
  hero->attacking = true;
  if (hero->isGrounded) animator.SetBool("IsAttackingOnGround", true);
}

void FenechAttack::SheatheSword(Animator& animator, FenechCharacterController* hero, GameObject* sword) {
  if (sword != nullptr) sword->transform().SetLocalScale({0, 0, 0});
  animator.SetBool("Attack1", false);
  // Cleared whether or not DrawSword raised it, so an attack begun on the ground and ended in the
  // air leaves nothing set.
  animator.SetBool("IsAttackingOnGround", false);
  if (hero == nullptr) return;
  hero->attacking = false;
  // The controller's Jump raises canfly; the end of a sword attack takes it away again.
  hero->canfly = false;
}

Weapon* FenechAttack::Reach(GameObject* weaponTrigger) {
  return weaponTrigger != nullptr ? weaponTrigger->GetComponent<Weapon>() : nullptr;
}

void FenechAttack::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  controller = animator.GetComponent<FenechCharacterController>();
  FenechCharacterController* hero = controller.get();
  if (hero != nullptr) {
    weapon = hero->weapon;
    weaponTrigger = hero->weaponTrigger;
    slash = hero->slash;
    slash2 = hero->slash2;
  }
  // The first slash goes with an odd attack of a combo, the second with an even one.
  const bool first = hero != nullptr && hero->ComboPoints == 1;
  if (ParticleSystem* p = Particles(first ? slash.get() : slash2.get())) p->Play();
  DrawSword(animator, hero, weapon.get());
  deltaTime = 0;
  isAttackApplyed = false;
  // Read once, so a change of the parameter during the state counts from the next entry.
  attackDelay = animator.GetFloat("AttackDelay1");
}

void FenechAttack::OnStateUpdate(Animator& animator, const AnimatorStateInfo&, int) {
  deltaTime += animator.time().deltaTime;
  // With a delay of 0.5 and a sum of 0.499995, adding the slack gives 0.500005, so the strike
  // comes on this frame and not the next.
  if (isAttackApplyed || deltaTime + kTimeSlack < attackDelay) return;
  // Set whatever the strike returns: a miss uses up this attack, whereas the air attack tries
  // again.
  isAttackApplyed = true;
  if (Weapon* reach = Reach(weaponTrigger.get())) reach->PerformAttack();
}

void FenechAttack::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
  if (ParticleSystem* p = Particles(slash.get())) p->Stop();
  SheatheSword(animator, controller.get(), weapon.get());
}

namespace {

const bool kRegistered = RegisterStateHook<FenechAttack>("FenechAttack", [](auto& t) {
  t.Field("attackDelay", &FenechAttack::attackDelay);
  t.Field("deltaTime", &FenechAttack::deltaTime);
  t.Field("isAttackApplyed", &FenechAttack::isAttackApplyed);
  for (const char* name : {"Attack1", "IsAttackingOnGround"})
    t.WritesParameter(name, AnimatorParameterType::Bool);
});

}  // namespace
}  // namespace fennec
