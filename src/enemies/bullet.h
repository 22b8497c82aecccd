#pragma once

#include <array>

#include "platform/reflection/value_type.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/sequence/sequence.h"

namespace fennec {

class Collider2D;
class Damage;
class PhysicsWorld;
class Rigidbody2D;

// A projectile. It flies with the velocity its shooter gives its body and looks, each
// physics step, for what it touches around its "CenterPoint": an enemy, a breakable or
// the hero goes to its Damage, which hurts the first victim it meets and asks the
// bullet to go (DestroyBullet, also the answer to the "DestroyBullet" message); a magic
// shield swallows a hero's shot; an oil pool is lit and the bullet flies on; any other
// solid thing on its obstacle layers stops it. Once it has struck it checks no more.
class Bullet : public Component {
 public:
  static constexpr int kMaxTouched = 16;  // colliders looked at per step

  Ref<GameObject> centerPoint;      // start: the child "CenterPoint"
  float bulletRadius = 0.1f;        // metres around centerPoint
  LayerMask whatIsObstacle;         // the layers it meets anything on
  float explosionDuration = 0.5f;   // seconds; kept for level data, unused
  Ref<GameObject> explosionPrefab;  // the explosion template, optional

  // Destroys the projectile and, when it has one, spawns its explosion at "CenterPoint",
  // unrotated. Asking twice spawns one explosion.
  void DestroyBullet();
  // Destroys it (as DestroyBullet) `lifeTime` seconds of game time from now, unless it
  // is gone by then.
  void DestroyAfterLifeTime(float lifeTime);

  void Start() override;
  void FixedUpdate() override;

 private:
  Sequence LifeTime(float lifeTime);
  bool BelongsToMe(const Collider2D& other) const;

  bool collided = false;
  Ref<Rigidbody2D> body_;
  Ref<Damage> damage_;
  PhysicsWorld* physics_ = nullptr;  // the engine's, for its lifetime
  std::array<Collider2D*, kMaxTouched> touched_{};
};

}  // namespace fennec
