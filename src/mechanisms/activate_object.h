#pragma once

#include <array>
#include <vector>

#include "platform/physics/contact_filter_2d.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

// A lever or switch. Activating it turns its lever and shows its target (the level's
// ledger notes a LeverArm's id as the lever comes on); SilentActivate reaches the same
// end state without side effects, for a reloaded level. (The hero's
// use of it, its camera trip and its repeatable forms join it with the other
// activators.)
class ActivateObject : public Component {
 public:
  bool activated = false;        // the activator is on
  bool isTouched = false;        // one of its colliders overlaps the hero this physics step
  Ref<GameObject> WhaToShow;     // shown on activation: its bool "Active", its particles
  Ref<GameObject> enableObject;  // its box collider is switched on once used

  void Activate();
  void SilentActivate();

  void Start() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  void ShowEndState();
  void CloseChest();
  bool HeroInside();

  ContactFilter2D playerFilter_;
  std::vector<Ref<Collider2D>> colliders_;
  std::array<Collider2D*, 4> colliderResults_{};
};

}  // namespace fennec
