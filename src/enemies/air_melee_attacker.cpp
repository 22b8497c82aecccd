/*
 * Runs a dive in steps inside FixedUpdate for as long as the controller's performingAirAttack is
 * set. attackingHero marks a dive in progress, while goingToHero and goingBack select the leg
 * being flown. After a strike is triggered both legs are off and the enemy waits, until the
 * AirMeleeAttack state hook calls GoBackToOriginPoint on its exit. Reaching home clears
 * performingAirAttack, which ends the dive.
 */
#include "enemies/air_melee_attacker.h"

#include "enemies/enemy_controller.h"
#include "enemies/melee_reach.h"
#include "hero/fenech_character_controller.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/reflection/reflect.h"

namespace fennec {

void AirMeleeAttacker::Start() {
  physics_ = engine().system<PhysicsWorld>();
  animator = GetComponent<Animator>();
  controller = GetComponent<EnemyController>();
  attackerRB = GetComponent<Rigidbody2D>();
  if (GameObject* hero = engine().FindWithTag("Player"))
    player = hero->GetComponent<FenechCharacterController>();
  WriteParameters();
}

void AirMeleeAttacker::OnEnable() { WriteParameters(); }

void AirMeleeAttacker::WriteParameters() {
  // The animator field is empty until Start has run, so an earlier OnEnable has to look the
  // component up itself.
  Animator* a = animator ? animator.get() : GetComponent<Animator>();
  if (a != nullptr) WriteAttackParameters(*a, attackDelay, attackDamage);
}

void AirMeleeAttacker::GoBackToOriginPoint() {
  // attackingHero stays set during the return; clearing it here would make the next step begin a
  // new dive from this spot.
  goingBack = true;
  if (EnemyController* c = controller.get()) c->Flip();
}

void AirMeleeAttacker::StepToward(const Vector3& to) {
  const Rigidbody2D* rb = attackerRB.get();
  if (rb != nullptr && (rb->velocity.x != 0 || rb->velocity.y != 0)) return;
  const Vector3 p = transform().position();
  const Vector3 d = to - p;
  const float length = d.Length();
  // The last step lands exactly on the target, which also keeps a length of 0 out of the division.
  // From 2 m away the factor is 0.1 / 2 = 0.05, a move of 0.1 m.
  transform().SetPosition(length <= ATTACK_SPEED ? to : p + d * (ATTACK_SPEED / length));
}

void AirMeleeAttacker::FixedUpdate() {
  EnemyController* c = controller.get();
  Animator* a = animator.get();
  if (c == nullptr || !c->performingAirAttack) {
    attackingHero = goingToHero = goingBack = false;
    // Drops a strike that was requested but not yet played, so it cannot start after the dive was
    // called off.
    if (a != nullptr) a->ResetTrigger("AirMeleeAttack");
    return;
  }
  const Vector3 p = transform().position();
  hitsHero_ = physics_ != nullptr &&
              HeroInReach(*physics_, ReachCentre(p, offset, c->goingToTheRight), radius, found_);
  const FenechCharacterController* hero = player.get();
  if (!attackingHero) {
    attackingHero = goingToHero = true;
    originPoint = p;
    // Without a hero the target is the enemy's own place, so the dive arrives, turns back and ends
    // within this one step.
    destinationPoint = hero != nullptr ? hero->transform().position() : p;
  }
  if (goingToHero) {
    if ((destinationPoint - p).Length() > kArrived) {
      StepToward(destinationPoint);
    } else {
      goingToHero = false;
      // Reach is tested on arrival, around the enemy's position and on the side it faces; a hero
      // who has moved away is not struck.
      if (hitsHero_ && hero != nullptr && hero->isAlive && c->isAlive()) {
        if (a != nullptr) a->SetTrigger("AirMeleeAttack");
      } else {
        GoBackToOriginPoint();
      }
    }
  }
  if (goingBack) {
    // The position is read afresh because the outward leg may have moved the enemy since p was
    // taken.
    if ((originPoint - transform().position()).Length() > kBackHome) {
      StepToward(originPoint);
    } else {
      // Snapping to the exact start keeps the leftover of up to 0.1 m from adding up over repeated
      // dives.
      transform().SetPosition(originPoint);
      goingBack = attackingHero = goingToHero = false;
      c->performingAirAttack = false;
    }
  }
}

namespace {

const bool kRegistered = RegisterComponent<AirMeleeAttacker>("AirMeleeAttacker", [](auto& t) {
  using M = AirMeleeAttacker;
  t.Field("attackDelay", &M::attackDelay);
  t.Field("attackDamage", &M::attackDamage);
  t.Field("offset", &M::offset);
  t.Field("radius", &M::radius);
  t.Field("animator", &M::animator);
  t.Field("player", &M::player);
  t.Field("controller", &M::controller);
  t.Field("originPoint", &M::originPoint);
  t.Field("destinationPoint", &M::destinationPoint);
  t.Field("attackingHero", &M::attackingHero);
  t.Field("goingToHero", &M::goingToHero);
  t.Field("goingBack", &M::goingBack);
  t.Field("attackerRB", &M::attackerRB);
  // Registered with a getter alone, since the reach test rewrites the value on each step of a
  // dive.
  t.Property("hitsHero", &M::hitsHero);
  t.Operation("GoBackToOriginPoint", &M::GoBackToOriginPoint);
  t.WritesParameter("AttackDelay", AnimatorParameterType::Float);
  t.WritesParameter("AttackDamage", AnimatorParameterType::Float);
  t.WritesParameter("AirMeleeAttack", AnimatorParameterType::Trigger);
});

}  // namespace
}  // namespace fennec
