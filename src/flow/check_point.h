#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/physics/contact_filter_2d.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/sequence/sequence.h"

namespace fennec {

class Collider2D;
class FenechCharacterController;
class FenechStats;

// A trigger area that saves the run when the hero walks in: it becomes the hero's
// respawn point, goes last into the level's checkpoint list, and both save files are
// written. A dialog checkpoint (ShowDialog) does it once, behind the spinning
// diskette and the level-saved panel, with the game frozen; a silent one on every
// entry.
//
// A dialog checkpoint the hero is found inside without having entered (a reload puts
// the hero at it) goes inert without saving.
class CheckPoint : public Component {
 public:
  static constexpr float kDisketteSeconds = 1.2f;  // real time the diskette spins
  static constexpr float kCoverAlpha = 0.75f;      // the cover behind the panel
  static constexpr float kCoverSeconds = 1;        // real time of the cover's fade

  int32_t Id = 0;
  bool ShowDialog = true;
  Ref<FenechCharacterController> fenechCharacterController;  // found at start
  Ref<FenechStats> fenechStats;                              // found at start
  bool isTouched = false;  // the hero was found inside; a dialog checkpoint is then inert

  // Records this checkpoint as the last reached, makes it the respawn point, takes the
  // hero's statistics snapshot, lights the rune and writes both save files.
  void SaveLevel();
  // Freezes the game, dims the cover and then opens the level-saved panel.
  void ShowLevelSavedPanel();

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(Collider2D& other) override;

 private:
  Sequence Diskette();
  bool HeroAlive() const;
  bool HeroInside();

  std::vector<Ref<Collider2D>> colliders_;
  // Several slots: the hero's untagged shapes (ground probe, sword reach) share its
  // layer and may come first.
  std::array<Collider2D*, 8> colliderResults_{};
  ContactFilter2D playerFilter_;
  int stepsInside_ = 0;  // physics steps in a row the hero was found inside
  bool looked_ = false;  // the overlap test has run once
};

}  // namespace fennec
