/*
 * Takes a stone from its fall to its removal. Each physics step compares the vertical speed with
 * two limits, while a trigger contact with an enemy deals the hit, switches off the shapes and the
 * component, and starts a timed wait. Both paths end in the same guarded Destroy, so a stone
 * already queued for removal isn't queued again.
 */
#include "enemies/stone_enemy_damage.h"

#include "enemies/enemy_stats.h"
#include "platform/core/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/reflection/reflect.h"

namespace fennec {

void StoneEnemyDamage::Start() {
  rb = GetComponent<Rigidbody2D>();
  GameObject& self = gameObject();
  for (size_t i = 0; i < self.componentCount(); ++i) {
    auto* c = dynamic_cast<Collider2D*>(&self.component(i));
    if (c != nullptr && !c->isTrigger) mainCollider = c;
  }
}

void StoneEnemyDamage::FixedUpdate() {
  const Rigidbody2D* body = rb.get();
  if (body == nullptr) return;
  if (body->velocity.y < kPassThroughSpeed) {
    // Nothing here turns the shape back on, so a stone that slows down again stays passable.
    if (Collider2D* c = mainCollider.get()) c->SetEnabled(false);
  }
  if (body->velocity.y < kLostSpeed && !gameObject().destroyQueued()) engine().Destroy(&gameObject());
}

void StoneEnemyDamage::OnTriggerEnter2D(Collider2D& other) {
  GameObject& enemy = other.gameObject();
  auto* hit = enemy.CompareTag("Enemy") ? enemy.GetComponent<EnemyStats>() : nullptr;
  if (hit == nullptr) return;
  stats = hit;
  hit->ExtraStunTime = stunTime;
  hit->TakeDamage(damage, damage, false);
  GameObject& self = gameObject();
  for (size_t i = 0; i < self.componentCount(); ++i) {
    // The trigger shapes go off along with the solid ones, so the stone meets no further enemy
    // during the wait.
    if (auto* c = dynamic_cast<Collider2D*>(&self.component(i))) c->SetEnabled(false);
  }
  SetEnabled(false);
  // The yeti's stun sparks come with the yeti; the wait runs on with the component off.
  StartSequence(Stun());
}

Sequence StoneEnemyDamage::Stun() {
  co_await WaitForSeconds(stunTime);
  if (!gameObject().destroyQueued()) engine().Destroy(&gameObject());
}

namespace {

const bool kRegistered = RegisterComponent<StoneEnemyDamage>("StoneEnemyDamage", [](auto& t) {
  using S = StoneEnemyDamage;
  t.Field("damage", &S::damage);
  t.Field("stunTime", &S::stunTime);
  t.Field("stats", &S::stats);
  t.Field("rb", &S::rb);
  t.Field("mainCollider", &S::mainCollider);
});

}  // namespace
}  // namespace fennec
