#pragma once

#include "platform/scene/component.h"

namespace fennec {

// A climbable wall of roots, a trigger area. While the hero is in it, W climbs, S climbs
// down and otherwise the hero drifts slowly up; the hero's animator shows the climb.
class StenkaKorni : public Component {
 public:
  // The drift up while neither key is held, m/s.
  static constexpr float kDrift = 1;

  float speed = 6;  // m/s up or down

  void OnTriggerStay2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
};

}  // namespace fennec
