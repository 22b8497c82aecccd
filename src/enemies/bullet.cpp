/*
 * Runs a shot from its cached components to its end. Each physics step gathers the colliders
 * around the centre, skips its own and passes over unrelated triggers, and lets the first one that
 * takes the hit end the loop. Strikes and the lifetime sequence both end in DestroyBullet, which
 * therefore has to tolerate a second call.
 */
#include "enemies/bullet.h"

#include "combat/damage.h"
#include "hero/magic_shield.h"
#include "mechanisms/oil.h"
#include "platform/core/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/reflection/reflect.h"
#include "shared/find_in_children.h"

namespace fennec {

void Bullet::Start() {
  centerPoint = FindInChildren(&gameObject(), "CenterPoint");
  body_ = GetComponent<Rigidbody2D>();
  physics_ = engine().system<PhysicsWorld>();
  damage_ = GetComponent<Damage>();
}

// Covers the bullet's own object and colliders elsewhere that share its body. The null test
// matters: without a body of its own, the bullet would otherwise match scenery that has no body
// either.
bool Bullet::BelongsToMe(const Collider2D& other) const {
  const Rigidbody2D* mine = body_.get();
  return &other.gameObject() == &gameObject() || (mine != nullptr && other.attachedRigidbody() == mine);
}

void Bullet::FixedUpdate() {
  if (collided) return;
  PhysicsWorld* physics = physics_;
  if (physics == nullptr) return;
  const GameObject* at = centerPoint.get();
  const Vector3 c = (at != nullptr ? at : &gameObject())->transform().position();
  ContactFilter2D filter;
  filter.layerMask = whatIsObstacle;
  const int n = physics->OverlapCircleAll({c.x, c.y}, bulletRadius, filter, touched_);
  // Looked for again only while there is none: a shot whose Damage comes later still hurts.
  Damage* damage = damage_.get();
  if (damage == nullptr) damage_ = damage = GetComponent<Damage>();
  // With a damage of 0 an enemy still counts as a collision, but ApplyDamage is not called.
  const bool hurts = damage != nullptr && damage->damage > 0;
  for (int i = 0; i < n; ++i) {
    Collider2D& other = *touched_[static_cast<size_t>(i)];
    if (BelongsToMe(other)) continue;
    GameObject& o = other.gameObject();
    Oil* oil = o.GetComponent<Oil>();
    // Trigger areas are reaches and zones, not things: only an enemy's and a pool's count.
    if (other.isTrigger && !o.CompareTag("Enemy") && oil == nullptr) continue;
    collided = true;
    // The break limits a shot to one victim: of two enemies in reach, only the first in touched_
    // is hurt. A wall listed earlier does not break, so an enemy after it is still hurt in this
    // step.
    if ((o.CompareTag("Enemy") || o.CompareTag("Destroyable") || o.CompareTag("Player")) && hurts) {
      damage->ApplyDamage(other);
      break;
    }
    if (auto* shield = o.GetComponent<MagicShield>(); shield != nullptr && hurts) {
      shield->TakeDamage(&gameObject());
      break;
    }
    if (oil != nullptr) {
      oil->LightTheFire();
      collided = false;  // a pool does not stop a shot
      break;
    }
  }
  if (collided) DestroyBullet();
}

void Bullet::DestroyBullet() {
  // A strike and the end of the lifetime can fall in the same frame, while the object still exists
  // but is already queued.
  if (gameObject().destroyQueued()) return;
  engine().Destroy(&gameObject());
  if (GameObject* explosion = explosionPrefab.get()) {
    const GameObject* at = centerPoint.get();
    const Vector3 where = (at != nullptr ? at : &gameObject())->transform().position();
    engine().Instantiate(*explosion, where, Quaternion::Identity());
  }
}

void Bullet::DestroyAfterLifeTime(float lifeTime) { StartSequence(LifeTime(lifeTime)); }

// A bullet that is gone first takes its sequences with it, so this never finds it gone.
Sequence Bullet::LifeTime(float lifeTime) {
  co_await WaitForSeconds(lifeTime);
  DestroyBullet();
}

namespace {

const bool kRegistered = RegisterComponent<Bullet>("Bullet", [](auto& t) {
  t.Field("centerPoint", &Bullet::centerPoint);
  t.Field("bulletRadius", &Bullet::bulletRadius);
  t.Field("whatIsObstacle", &Bullet::whatIsObstacle);
  t.Field("explosionDuration", &Bullet::explosionDuration);
  t.Field("explosionPrefab", &Bullet::explosionPrefab);
  t.Operation("DestroyBullet", &Bullet::DestroyBullet);
  t.Operation("DestroyAfterLifeTime", &Bullet::DestroyAfterLifeTime);
});

}  // namespace
}  // namespace fennec
