#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

class ActivateObject;

// The story crystal on its pedestal: once its lever has been pulled the crystal fades
// away with a sound, whatever waited on it comes into the level, and the hero plays
// its taking animation.
class TakeCrystal : public Component {
 public:
  Ref<ActivateObject> Activator;  // level data: the lever that frees the crystal
  bool isOpen = false;            // taken
  bool canOpen = false;           // the lever's flag, each frame until taken
  Ref<GameObject> player;         // start: the object tagged "Player"
  Ref<GameObject> Crystal;        // level data: the crystal, with its fader and flare
  Ref<GameObject> ActivateItToo;  // level data, optional: brought into the level with it

  void Start() override;
  void Update() override;
};

}  // namespace fennec
