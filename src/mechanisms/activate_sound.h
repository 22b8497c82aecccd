#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

class Rigidbody2D;

// A machine that only moves and hums near the hero: its animator and sound run while
// the hero's centre of mass is within sightRange metres, and stop beyond.
class ActivateSound : public Component {
 public:
  Ref<Rigidbody2D> playerRB;  // start: the body of the object tagged "Player"
  float sightRange = 25;      // metres

  void Start() override;
  void Update() override;
};

}  // namespace fennec
