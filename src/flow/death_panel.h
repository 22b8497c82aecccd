#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/sequence/sequence.h"

namespace fennec {

class FenechCharacterController;
class FenechStats;

// The panel a story death with no life left opens: a respawn on the spot for crystals,
// a restart from the last saved checkpoint, and a close button that shows only after a
// while, so that a player tapping through the death does not leave the level by
// accident.
//
// A paid respawn disables its button at once and the button stays off until the panel
// opens again: a second tap (or a second finger) before the panel has closed charges
// nothing.
class DeathPanel : public Component {
 public:
  static constexpr int32_t CRYSTALS_FOR_ONE_LIFE = 25;  // the price of a respawn on the spot
  static constexpr float kCloseButtonDelay = 3;         // real seconds the close button stays hidden

  Ref<FenechCharacterController> fenechController;  // the hero, looked up when needed
  Ref<FenechStats> fenechStats;
  Ref<GameObject> restartHereButton;  // wake: the descendant "ButtonRestartHere"
  Ref<GameObject> closeButton;        // wake: the descendant "ButtonClose"

  // The paid respawn: 25 crystals off the hero and the saved record (written at once),
  // then the hero comes back at its secret or last checkpoint and the panel closes.
  void RespawnClicked();
  // Reloads the level from its last saved checkpoint and closes the panel.
  void RespawnAtLastCheckpoint();
  // On opening: the close button at scale 0, back to 1 after kCloseButtonDelay of real
  // time (the game is stopped behind the panel).
  void PostponeCloseButton();
  // On opening: the paid respawn responds only while the hero holds its price.
  void UpdateResetButton();

  void Awake() override;

 private:
  bool FindHero();
  Sequence ShowCloseButton();

  SequenceHandle closeDelay_;
  bool paid_ = false;  // a respawn was paid since the panel last opened
};

}  // namespace fennec
