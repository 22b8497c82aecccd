#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

// Puts enemies to sleep while they are far from both its own object (the hero's, as a
// rule) and the camera, and wakes them when either comes within `activationDistance`.
// A sleeping enemy is first sent home when it strayed, and respawned when it was dead;
// one that stays dead is left where it lies. Bosses and objects without a controller
// are left alone. The enemies are those tagged "Enemy" and active when it starts.
class DistantEnemiesProcessor : public Component {
 public:
  std::vector<Ref<GameObject>> enemies;
  float distanceToPlayer = 0;  // metres, the last measured
  float distanceToCamera = 0;
  float activationDistance = 50;

  void Start() override;
  void Update() override;
};

}  // namespace fennec
