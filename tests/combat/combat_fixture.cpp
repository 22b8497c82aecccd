/*
 * Builds the objects that hit tests collide, and registers the probe that counts destroy messages.
 * Victim and Zone both go through Box, which makes the tagged object and its collider; Victim adds
 * health on a kinematic body, while Zone adds damage on a trigger without a body. A contact
 * between the two therefore relies on the victim's body.
 */
#include "combat/combat_fixture.h"

#include "platform/reflection/reflect.h"

namespace fennec::test {
namespace {
const bool kRegistered = RegisterComponent<BulletProbe>(
    "BulletProbe", [](auto& t) { t.Operation("DestroyBullet", &BulletProbe::DestroyBullet); });
}  // namespace

GameObject& CombatScene::Box(const std::string& name, const std::string& tag, Vector2 at, Vector2 size,
                             bool trigger, const RigidbodyType2D* type) {
  GameObject& o = engine->CreateObject(name);
  o.SetTag(tag);
  o.transform().SetPosition(Vector3{at});
  if (type != nullptr) {
    auto& body = o.AddComponent<Rigidbody2D>();
    body.bodyType = *type;
    // Without gravity a dynamic body stays where the test put it until something pushes it.
    body.gravityScale = 0;
  }
  auto& box = o.AddComponent<BoxCollider2D>();
  box.size = size;
  box.isTrigger = trigger;
  return o;
}

BasicStats& CombatScene::Victim(const std::string& name, const std::string& tag, Vector2 at, float health,
                                float immortalTime) {
  // A body of its own, as enemies have: two bodyless colliders never touch.
  const RigidbodyType2D kinematic = RigidbodyType2D::Kinematic;
  GameObject& o = Box(name, tag, at, {1, 1}, false, &kinematic);
  auto& stats = o.AddComponent<BasicStats>();
  stats.health.maxValue = stats.health.currentVal = health;
  stats.ImmortalTime = immortalTime;
  return stats;
}

Damage& CombatScene::Zone(const std::string& name, Vector2 at, Vector2 size, float damage) {
  GameObject& o = Box(name, "Untagged", at, size, true);
  auto& d = o.AddComponent<Damage>();
  d.damage = damage;
  return d;
}

}  // namespace fennec::test
