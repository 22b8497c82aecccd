/*
 * Decides on each physics step whether an enemy should strike. It tests a circle that turns with
 * the enemy's facing and reports the result to the animator, which also receives the delay and
 * damage that MeleeAttack reads on entering its state. Start finds the hero, the controller and
 * the physics world that FixedUpdate needs.
 */
#include "enemies/melee_attacker.h"

#include "enemies/enemy_controller.h"
#include "enemies/melee_reach.h"
#include "hero/fenech_character_controller.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/reflection/reflect.h"

namespace fennec {

void MeleeAttacker::Start() {
  physics_ = engine().system<PhysicsWorld>();
  animator = GetComponent<Animator>();
  controller = GetComponent<EnemyController>();
  if (GameObject* hero = engine().FindWithTag("Player"))
    player = hero->GetComponent<FenechCharacterController>();
  WriteParameters();
}

void MeleeAttacker::OnEnable() { WriteParameters(); }

void MeleeAttacker::WriteParameters() {
  // OnEnable can call this before Start has filled the Ref, so the animator is then looked up
  // directly.
  Animator* a = animator ? animator.get() : GetComponent<Animator>();
  if (a != nullptr) WriteAttackParameters(*a, attackDelay, attackDamage);
}

Vector3 MeleeAttacker::Centre() const {
  const EnemyController* c = controller.get();
  // Without a controller the enemy counts as facing right.
  return ReachCentre(transform().position(), offset, c == nullptr || c->goingToTheRight);
}

void MeleeAttacker::FixedUpdate() {
  // Cleared first, so each early return below reports no hit instead of the previous step's
  // result.
  hitsHero_ = false;
  const EnemyController* c = controller.get();
  Animator* a = animator.get();
  if (c == nullptr || !c->isAlive() || c->Idleness) return;
  PhysicsWorld* physics = physics_;
  if (physics == nullptr) return;
  hitsHero_ = HeroInReach(*physics, Centre(), radius, found_);
  if (a == nullptr) return;
  const FenechCharacterController* hero = player.get();
  // hitsHero_ tells only of the overlap and stays true over a dead hero; the animation also needs
  // him alive, so the enemy does not go on striking a body.
  a->SetBool("MeleeAttack", hitsHero_ && hero != nullptr && hero->isAlive);
}

namespace {

const bool kRegistered = RegisterComponent<MeleeAttacker>("MeleeAttacker", [](auto& t) {
  using M = MeleeAttacker;
  t.Field("attackDelay", &M::attackDelay);
  t.Field("attackDamage", &M::attackDamage);
  t.Field("offset", &M::offset);
  t.Field("radius", &M::radius);
  t.Field("animator", &M::animator);
  t.Field("player", &M::player);
  t.Field("controller", &M::controller);
  t.Property("hitsHero", &M::hitsHero);
  t.WritesParameter("AttackDelay", AnimatorParameterType::Float);
  t.WritesParameter("AttackDamage", AnimatorParameterType::Float);
  t.WritesParameter("MeleeAttack", AnimatorParameterType::Bool);
});

}  // namespace
}  // namespace fennec
