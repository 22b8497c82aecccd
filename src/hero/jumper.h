#pragma once

#include <array>
#include <string_view>

#include "platform/physics/raycast_hit_2d.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/sequence/sequence.h"

namespace fennec {

class FenechCharacterController;

// A spring pad. A hero jumping from it jumps with the pad's force instead of its own
// (the controller asks, through its ground checker); a stone pushed into its trigger
// area is flung: the hero is held and the camera watches the stone until it has flown.
class Jumper : public Component {
 public:
  // The pad's animator bool that shows the hero standing on it.
  static constexpr std::string_view kPlayerOn = "PlayerOn";

  int jumpForce = 0;           // the upward force of a jump from the pad (level data)
  Ref<GameObject> mainCamera;  // start: "MainCamera"
  Ref<GameObject> Player;      // start: the object tagged "Player"
  Ref<GameObject> Stone;       // the stone in flight
  bool StoneFly = false;

  // The pad's push: its state "JumperPush" and its sound.
  void PlayPushAnimation();

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  // A pad switched off mid-throw lets the hero go and gives the camera back.
  void OnDisable() override;

 private:
  Sequence ThrowStone();
  void SetPlayerOn(bool on);
  void SetHeroFrozen(bool frozen);
  // The camera back on what it followed before the stone, or on the hero.
  void FollowHeroAgain();

  std::array<RaycastHit2D, 8> hits_{};
  Ref<GameObject> followedBefore_;
  SequenceHandle throwing_;
};

}  // namespace fennec
