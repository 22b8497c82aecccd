#pragma once

#include "mechanisms/activate_object_base.h"

namespace fennec {

class BasicStats;

// On an enemy (or a boss): its death switches something on, activationDelay seconds
// later, and sets free the object it held (a ring), where it stands. ActivateIT fires
// it without waiting for a death.
class DeathActivateObject : public ActivateObjectBase {
 public:
  float activationDelay = 0;  // seconds from the death to the activation
  Ref<BasicStats> stats;      // start: the statistics on this object
  Ref<GameObject> ring;       // level data, optional: released on activation
  bool ActivateIT = false;    // level data: activate without waiting for a death

  void Start() override;
  void Update() override;

 private:
  Sequence ActivateLater();

  bool activationStarted = false;
};

}  // namespace fennec
