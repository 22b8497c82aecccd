#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/sequence/sequence.h"

namespace fennec {

class Collider2D;

// A pool of oil: it slows the hero wading through it and burns away once lit by a
// shot, a damage zone or an explosion.
class Oil : public Component {
 public:
  static constexpr float kWadingSpeed = 5;  // the hero's run speed in the pool, m/s
  static constexpr float kNormalSpeed = 10;

  Ref<GameObject> fire;  // the flames, shown when lit

  // Once: shows the fire and plays its particles; after 4 s fades the pool out over
  // 1 s and removes it.
  void LightTheFire();

  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;

 private:
  Sequence Burn();
  bool isOnFire = false;
};

}  // namespace fennec
