#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

// A breakable object: the hero's sword, projectiles, damage zones and explosions call
// BreakIt, which drops its loot and replaces it with its broken pieces. Its own contact
// rules join it here.
class DestoyedObject : public Component {
 public:
  Ref<GameObject> brokenbits;  // template of the broken pieces
  Ref<GameObject> explosion;   // template, optional
  Ref<GameObject> stone;       // a stone whose circle collider becomes a trigger area
  Ref<GameObject> secretzone;  // an object with a secret zone, shown when this breaks
  bool SelfDestroyable = false;
  bool Multiple = false;  // takes several sword hits
  int count = 2;          // sword hits left
  bool dosmtwhenDestroy = false;
  bool oilBarrel = false;  // it is an oil barrel

  // Plays its sound, drops its items, spawns the explosion and the broken pieces (each
  // flung with a random velocity and turn) and removes the object. Once only.
  void BreakIt();

  bool AlreadyDestroing() const { return AlreadyDestroing_; }

 private:
  bool AlreadyDestroing_ = false;
};

}  // namespace fennec
