#pragma once

#include <string>

#include "combat/basic_stats.h"
#include "combat/damage.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "support/test_engine.h"

namespace fennec::test {

// Answers the "DestroyBullet" message by counting it.
class BulletProbe : public Component {
 public:
  int destroyRequests = 0;
  void DestroyBullet() { ++destroyRequests; }
};

// Objects with colliders, for scenes of hits built in code.
struct CombatScene {
  TestEngine engine;

  // A box collider on a new object; a body when `type` is given.
  GameObject& Box(const std::string& name, const std::string& tag, Vector2 at, Vector2 size, bool trigger,
                  const RigidbodyType2D* type = nullptr);
  // A victim with health and an invulnerability window, on a kinematic body.
  BasicStats& Victim(const std::string& name, const std::string& tag, Vector2 at, float health,
                     float immortalTime = 0);
  // A static trigger zone that deals damage.
  Damage& Zone(const std::string& name, Vector2 at, Vector2 size, float damage);
};

}  // namespace fennec::test
