/*
 * Turns trigger contacts into hits, picking victims by their tag. ApplyDamage lands the first hit
 * and remembers the victim in stats; while isInTouch is set, Update repeats the hit, until the
 * victim leaves or its health reaches 0. Only one victim is remembered, so a new touch replaces
 * the one before it. Bullets are told by message when they have struck something.
 */
#include "combat/damage.h"

#include "combat/basic_stats.h"
#include "enemies/bullet.h"
#include "hero/fenech_character_controller.h"
#include "mechanisms/destoyed_object.h"
#include "mechanisms/oil.h"
#include "platform/core/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/reflection/reflect.h"
#include "shared/messages.h"

namespace fennec {
namespace {

// The hero's shape lies on its rig, a child of the object that carries its statistics.
BasicStats* HeroStats(const GameObject& shape) { return shape.GetComponentInParent<BasicStats>(); }

}  // namespace

void Damage::Start() {
  if (GameObject* hero = engine().FindWithTag("Player"))
    playerController = hero->GetComponent<FenechCharacterController>();
}

void Damage::DestroyBullet() { SendMessage(gameObject(), messages::kDestroyBullet); }

void Damage::BreakDestroyable(Collider2D& other) {
  if (auto* breakable = other.GetComponent<DestoyedObject>()) {
    breakable->BreakIt();
    DestroyBullet();
  }
}

void Damage::HurtHero(BasicStats* hero) {
  isInTouch = true;
  if (FenechCharacterController* c = playerController.get(); c != nullptr && SlowdownTime != 0)
    c->SlowDown(SlowdownTime);
  // Stored even when null: the touch and the slow-down still count, but Update then has nobody to
  // hit.
  stats = hero;
  if (hero != nullptr) hero->TakeDamage(damage, damage, canBeBlocked);
}

void Damage::ApplyDamage(Collider2D& other) {
  GameObject& victim = other.gameObject();
  // This choice comes first: with toEnemy set, the hero can be hurt only through the toEverybody
  // part below.
  if (toEnemy) {
    if (victim.CompareTag("Enemy")) {
      // isInTouch is left alone here, so an aimed hit on an enemy lands once and Update does not
      // repeat it.
      stats = victim.GetComponent<BasicStats>();
      if (damage > 0) {
        if (BasicStats* s = stats.get()) s->TakeDamage(damage, ShownDamage(), canBeBlocked);
        // A bullet hurts only the first enemy it meets.
        if (GetComponent<Bullet>() != nullptr) damage = 0;
      }
      // Sent even when damage is 0, so a spent bullet still gets the message.
      DestroyBullet();
    }
    if (victim.CompareTag("Destroyable")) BreakDestroyable(other);
  } else if (victim.CompareTag("Player") && !other.isTrigger) {
    BasicStats* hero = HeroStats(victim);
    HurtHero(hero);
    if (hero != nullptr && pushout) DoExtraAttack(*hero);
    DestroyBullet();
  }

  // Runs in addition to the aimed part above, not in place of it.
  if (!toEverybody) return;
  if (victim.CompareTag("Player") && !other.isTrigger) {
    HurtHero(HeroStats(victim));
    DestroyBullet();
  }
  if (victim.CompareTag("Enemy")) {
    isInTouch = true;
    stats = victim.GetComponent<BasicStats>();
    if (BasicStats* s = stats.get(); s != nullptr && s->isAlive() && !s->Immortal) {
      s->TakeDamage(damage, ShownDamage(), canBeBlocked);
      // TakeDamage does not open the invulnerability window itself. Without this call Update would
      // hurt the enemy again on every frame of the contact.
      s->MakeImmortal();
    }
    DestroyBullet();
  }
  if (victim.CompareTag("Destroyable")) BreakDestroyable(other);
  if (auto* oil = victim.GetComponent<Oil>()) oil->LightTheFire();
}

void Damage::DoExtraAttack(BasicStats& hero) {
  auto* body = hero.GetComponent<Rigidbody2D>();
  if (body == nullptr) return;
  // Old motion is cleared first, so the push has the same effect on a running or falling hero as
  // on one standing still.
  body->velocity = {};
  // A hero at x 5 hit from x 3 is pushed by +forceX; at equal x the push goes left.
  const float away = hero.transform().position().x > transform().position().x ? forceX : -forceX;
  body->AddForce({away, forceY});
}

void Damage::Update() {
  if (!isInTouch) return;
  if (BasicStats* s = stats.get()) {
    const GameObject& victim = s->gameObject();
    if (toEverybody && victim.CompareTag("Enemy") && s->isAlive() && !s->Immortal) {
      s->TakeDamage(damage, ShownDamage(), canBeBlocked);
      s->MakeImmortal();
    }
    // The hero's own invulnerability window limits how often this lands.
    if (victim.CompareTag("Player")) s->TakeDamage(damage, damage, canBeBlocked);
    // Checked after the hits above, so a victim they finish off ends the contact in the same
    // frame.
    if (s->health.CurrentVal() <= 0) isInTouch = false;
  }
  DestroyBullet();
}

void Damage::OnTriggerEnter2D(Collider2D& other) { ApplyDamage(other); }

void Damage::OnTriggerExit2D(Collider2D& other) {
  if (other.gameObject().CompareTag(toEnemy ? "Enemy" : "Player")) isInTouch = false;
}

namespace {

const bool kRegistered = RegisterComponent<Damage>("Damage", [](auto& t) {
  t.Field("damage", &Damage::damage);
  t.Field("damageToShow", &Damage::damageToShow);
  t.Field("SlowdownTime", &Damage::SlowdownTime);
  t.Field("forceX", &Damage::forceX);
  t.Field("forceY", &Damage::forceY);
  t.Field("pushout", &Damage::pushout);
  t.Field("canBeBlocked", &Damage::canBeBlocked);
  t.Field("toEnemy", &Damage::toEnemy);
  t.Field("toEverybody", &Damage::toEverybody);
  t.Field("isInTouch", &Damage::isInTouch);
  t.Field("stats", &Damage::stats);
  t.Field("playerController", &Damage::playerController);
});

}  // namespace
}  // namespace fennec
