#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

// Pausing and resuming a level; it also owns the two button groups the menus show and
// hide: the in-level button bar and the main menu's mode buttons.
class Pause : public Component {
 public:
  static Ref<Pause> Current;

  bool isPaused = false;
  Ref<GameObject> buttons;  // the in-level button bar, with a descendant "ResumeButton"
  Ref<GameObject> modes;    // the mode buttons, with a descendant "Portal" (animation bool "rotate")

  void Awake() override;
};

}  // namespace fennec
