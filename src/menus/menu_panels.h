#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

class Button;

// The panel navigator on the user-interface root: the registry of the game's panels,
// reached by every other part of the game as MenuPanels::Current. What the hero's
// statistics need of it so far: the panels they reach and the mode-dependent buttons.
class MenuPanels : public Component {
 public:
  static Ref<MenuPanels> Current;

  Ref<GameObject> MainMenuPanel;
  Ref<GameObject> CupMessagePanel;  // carries the CupMessagePanel component
  Ref<Button> HistoryButton;
  Ref<Button> AdventureButton;
  Ref<Button> SurvivalButton;

  // Activates the main menu panel; in "MainMenu" shows the mode buttons with the portal
  // spinning and switches the in-level button bar's canvas off, in a level the other
  // way round; HistoryButton is selected either way.
  void ShowHideModes();

  void Awake() override;
};

}  // namespace fennec
