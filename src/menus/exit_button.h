#pragma once

#include "platform/scene/component.h"

namespace fennec {

// The exit button of the main menu panel: in "MainMenu" it quits the game, in a level it
// leaves for the main menu.
class ExitButton : public Component {
 public:
  void ExitClicked();
};

}  // namespace fennec
