/*
 * Opens and closes an enemy's damage zones at set times within its attack animation. Entering
 * restarts the clock, reads the delay and damage from the animator's parameters and collects the
 * zones; updates then call Open and Close once each as their times come. Leaving closes the zones
 * in any case, so an attack cut short leaves none switched on.
 */
#include "enemies/melee_attack.h"

#include <array>

#include "combat/damage.h"
#include "platform/animation/animator.h"
#include "platform/core/time.h"
#include "platform/physics/collider_2d.h"
#include "platform/scene/game_object.h"

namespace fennec {

void MeleeAttack::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  deltaTime = 0;
  isAttackApplyed = false;
  closed_ = false;
  attackDelay = animator.GetFloat("AttackDelay");
  attackDamage = animator.GetFloat("AttackDamage");
  scratch_.clear();
  animator.gameObject().GetComponentsInChildren<Damage>(scratch_);
  damageList.clear();
  // Held as Refs because a zone may be destroyed while the state runs; Open and Close skip those
  // that are gone.
  for (Damage* d : scratch_) damageList.emplace_back(d);
}

void MeleeAttack::OnStateUpdate(Animator& animator, const AnimatorStateInfo&, int) {
  deltaTime += animator.time().deltaTime;
  if (!isAttackApplyed && deltaTime + kTimeSlack >= attackDelay) {
    isAttackApplyed = true;
    Open(animator);
  }
  // Not an else branch: a long frame can open and close in one update. With a delay of 0.5, a step
  // from 0.4 to 0.8 s passes both 0.5 and 0.7, and a hero already inside is still handed over by
  // Open.
  if (isAttackApplyed && !closed_ && deltaTime + kTimeSlack >= attackDelay + kWindow) Close(animator);
}

void MeleeAttack::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) { Close(animator); }

// A zone learns of a body only as it comes in, and a switched-off one hears nothing:
// the hero already standing in it is handed to it as the window opens.
void MeleeAttack::Open(Animator& animator) {
  for (const Ref<Damage>& ref : damageList) {
    Damage* d = ref.get();
    if (d == nullptr || &d->gameObject() == &animator.gameObject()) continue;
    d->damage = attackDamage;
    d->SetEnabled(true);
    std::array<Collider2D*, 8> inside{};
    for (size_t i = 0; i < d->gameObject().componentCount(); ++i) {
      auto* zone = dynamic_cast<Collider2D*>(&d->gameObject().component(i));
      if (zone == nullptr || !zone->isTrigger) continue;
      // The buffer limits this to eight shapes for each trigger collider.
      const int n = zone->Overlap(ContactFilter2D{}, inside);
      for (int k = 0; k < n; ++k) d->ApplyDamage(*inside[static_cast<size_t>(k)]);
    }
  }
}

void MeleeAttack::Close(Animator& animator) {
  closed_ = true;
  for (const Ref<Damage>& ref : damageList) {
    Damage* d = ref.get();
    if (d == nullptr || &d->gameObject() == &animator.gameObject()) continue;
    d->damage = 0;
    d->SetEnabled(false);
  }
}

namespace {

const bool kRegistered = RegisterStateHook<MeleeAttack>("MeleeAttack", [](auto& t) {
  t.Field("deltaTime", &MeleeAttack::deltaTime);
  t.Field("attackDelay", &MeleeAttack::attackDelay);
  t.Field("attackDamage", &MeleeAttack::attackDamage);
  t.Field("isAttackApplyed", &MeleeAttack::isAttackApplyed);
});

}  // namespace
}  // namespace fennec
