#pragma once

#include "platform/reflection/value_type.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

// A projectile: its Damage hurts the first victim it meets, after which the bullet goes
// (DestroyBullet, also the answer to the "DestroyBullet" message its Damage sends after a
// hit), leaving its explosion behind. Its flight and obstacle test join it here.
class Bullet : public Component {
 public:
  Ref<GameObject> centerPoint;  // start: the child "CenterPoint"
  float bulletRadius = 0.1f;    // metres
  LayerMask whatIsObstacle;
  float explosionDuration = 0.5f;   // seconds; kept for level data, unused
  Ref<GameObject> explosionPrefab;  // the explosion template, optional

  // Destroys the projectile and, when it has one, spawns its explosion at "CenterPoint",
  // unrotated. Asking twice spawns one explosion.
  void DestroyBullet();

  void Start() override;

 private:
  bool collided = false;
};

}  // namespace fennec
