#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

// Pausing and resuming a level: the back key (or "Cancel") pauses a level being played
// and, on the pause menu, resumes it; the game also pauses when it is sent to the
// background. It owns the two button groups the menus show and hide: the in-level
// button bar and the main menu's mode buttons.
//
// Only the live one acts (a level's own copy of the interface leaves it to the kept
// one), and never while a scene is loading: the load's cover fade must finish.
class Pause : public Component {
 public:
  static Ref<Pause> Current;

  bool isPaused = false;
  Ref<GameObject> buttons;  // the in-level button bar, with a descendant "ResumeButton"
  Ref<GameObject> modes;    // the mode buttons, with a descendant "Portal" (animation bool "rotate")

  // The pause menu over a dimmed, stopped level, with the bar's "ResumeButton" shown.
  void DoPause();
  // Back to the level; nothing when not paused.
  void UnPause();

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  bool IsLive() const { return Current.get() == this; }
  // A level is being played, no scene is loading and no video plays.
  bool MayPause() const;
};

}  // namespace fennec
