#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

class Button;

// The panel navigator on the user-interface root: the registry of the game's panels,
// reached by every other part of the game as MenuPanels::Current. What the hero needs
// of it so far: the panels it reaches, the mode-dependent buttons, and the death and
// try-again panels its deaths end in.
class MenuPanels : public Component {
 public:
  static Ref<MenuPanels> Current;

  Ref<GameObject> MainMenuPanel;
  Ref<GameObject> CupMessagePanel;  // carries the CupMessagePanel component
  Ref<Button> HistoryButton;
  Ref<Button> AdventureButton;
  Ref<Button> SurvivalButton;
  Ref<GameObject> DeathPanel;     // a story death with no life left
  Ref<GameObject> TryAgainPanel;  // an adventure death

  // Activates the main menu panel; in "MainMenu" shows the mode buttons with the portal
  // spinning and switches the in-level button bar's canvas off, in a level the other
  // way round; HistoryButton is selected either way.
  void ShowHideModes();
  // Shows the panel; a missing one is skipped.
  void OpenDeathPanel();
  void OpenTryAgainPanel();

  void Awake() override;
};

}  // namespace fennec
