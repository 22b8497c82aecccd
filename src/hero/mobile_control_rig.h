#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

// The on-screen control rig of a level: the eight button objects that feed the named
// inputs, reachable game-wide as MobileControlRig::Current.
class MobileControlRig : public Component {
 public:
  static Ref<MobileControlRig> Current;  // the rig that woke last

  Ref<GameObject> Left;
  Ref<GameObject> Right;
  Ref<GameObject> Jump;
  Ref<GameObject> Attack;
  Ref<GameObject> Activate;
  Ref<GameObject> Down;
  Ref<GameObject> RangeAttack;
  Ref<GameObject> Pause;

  // Makes a button respond or not: its Button's interactable flag and its input
  // handler (the TouchControl that feeds the named input). A missing button is skipped.
  static void SetButtonEnabled(GameObject* button, bool enabled);

  void Awake() override;
};

}  // namespace fennec
