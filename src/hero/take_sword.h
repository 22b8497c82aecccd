#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

// The sword pick-up of the first story level, which unlocks the attack button. What is
// here so far: putting it away when the hero already owns the sword.
class TakeSword : public Component {
 public:
  Ref<GameObject> SpiderTrigger;
  Ref<GameObject> QuestionBridge;
  Ref<GameObject> QuestionAttack;
  Ref<GameObject> BridgeCanSwipe;
  Ref<GameObject> Arrow;
  bool isOpen = false;
  bool canOpen = false;

  // The sword is already owned: the pick-up's "sword" and "Flare" go and the spider's
  // trigger comes on.
  void Deactivate();
};

}  // namespace fennec
