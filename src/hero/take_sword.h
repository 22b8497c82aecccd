#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

class ActivateObject;

// The sword pick-up of the first story level. Until the hero owns the sword the attack
// button does nothing; taking it (through the pick-up's activator) gives the sword,
// plays the hero's "take something" state, puts the pick-up away and brings on what
// the level shows next: the spider's trigger, the arrow, the two hints and the bridge
// the hero may drop through.
class TakeSword : public Component {
 public:
  Ref<ActivateObject> Activator;  // level data: the pick-up's interaction
  Ref<GameObject> SpiderTrigger;
  Ref<GameObject> QuestionBridge;
  Ref<GameObject> QuestionAttack;
  Ref<GameObject> BridgeCanSwipe;  // carries the SwipeDown switched on
  Ref<GameObject> Arrow;
  bool isOpen = false;     // taken (or already owned)
  bool canOpen = false;    // the activator's flag, each frame until taken
  Ref<GameObject> player;  // start: the object tagged "Player"

  // The sword is already owned: the pick-up's "sword" and "Flare" go, the spider's
  // trigger comes on and the bridge lets the hero drop.
  void Deactivate();
  // The activator's flag; false without one.
  bool CheckCanOpen() const;

  void Start() override;
  void Update() override;

 private:
  void PutAway();
  void EnableBridge();
};

}  // namespace fennec
