#include "enemies/bullet.h"

#include "platform/core/engine.h"
#include "platform/reflection/reflect.h"
#include "shared/find_in_children.h"

namespace fennec {

void Bullet::Start() { centerPoint = FindInChildren(&gameObject(), "CenterPoint"); }

void Bullet::DestroyBullet() {
  if (gameObject().destroyQueued()) return;
  engine().Destroy(&gameObject());
  if (GameObject* explosion = explosionPrefab.get()) {
    const GameObject* at = centerPoint.get();
    const Vector3 where = (at != nullptr ? at : &gameObject())->transform().position();
    engine().Instantiate(*explosion, where, Quaternion::Identity());
  }
}

namespace {

const bool kRegistered = RegisterComponent<Bullet>("Bullet", [](auto& t) {
  t.Field("centerPoint", &Bullet::centerPoint);
  t.Field("bulletRadius", &Bullet::bulletRadius);
  t.Field("whatIsObstacle", &Bullet::whatIsObstacle);
  t.Field("explosionDuration", &Bullet::explosionDuration);
  t.Field("explosionPrefab", &Bullet::explosionPrefab);
  t.Operation("DestroyBullet", &Bullet::DestroyBullet);
});

}  // namespace
}  // namespace fennec
