#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/tween/tween.h"

namespace fennec {

class Button;
class Canvas;
class Text;

// The panel navigator on the user-interface root: the registry of the game's panels,
// reached by every other part of the game as MenuPanels::Current; their fade and slide
// animations, the count of open panels, the current panel and the back key.
//
// A panel opens by fading its canvas group in over 0.25 s of real time, and becomes
// CurrentPanel when the fade is done; it closes at once (deactivated, its canvas off)
// and counts as closed when its fade out is done. CurrentPanel is none during every
// fade, so the back key does nothing then. OpenedPanelsCount counts opens minus finished
// closes; the root canvas goes off when it drops to 0.
//
// Only the live navigator acts: one that wakes while another is Current (the copy of
// the interface a level scene carries to run on its own) leaves everything to it.
class MenuPanels : public Component {
 public:
  static constexpr float MENU_ANIMATION_DURATION = 0.25f;  // seconds of every fade and slide

  static Ref<MenuPanels> Current;

  bool HideMainMenuOnStart = false;  // close the main menu panel as the navigator starts
  bool inMainMenu = true;            // the main menu panel is the open menu
  bool inShopPanelOpen = false;

  Ref<GameObject> SettingsPanel;
  Ref<GameObject> MainMenuPanel;
  Ref<GameObject> LevelsListPanel;
  Ref<GameObject> LevelResultsPanel;
  Ref<GameObject> LevelUpPanel;
  Ref<GameObject> LoadingPanel;  // with a slider and a text for the load's progress
  Ref<GameObject> ShopPanel;
  Ref<GameObject> DeathPanel;  // a story death with no life left
  Ref<GameObject> TryAgainPanel;
  Ref<GameObject> LevelFailedPanel;
  Ref<GameObject> LevelSavedPanel;
  Ref<GameObject> PurchasePanel;
  Ref<GameObject> ResetSkillsPanel;
  Ref<GameObject> ControlsPanel;
  Ref<GameObject> CupMessagePanel;  // carries the CupMessagePanel component
  Ref<GameObject> CrystalsCont;     // the crystal counter shown over menus
  Ref<GameObject> AdventurePanel;
  Ref<GameObject> AdventureResultsPanel;
  Ref<GameObject> AdventureItemsPanel;
  Ref<GameObject> AdventureScreenPanel;
  Ref<GameObject> ComplexityLevelPanel;
  Ref<GameObject> AdventureBoosterPanel;
  Ref<GameObject> AdventureChestMessagePanel;
  Ref<GameObject> CupStats;
  Ref<GameObject> ItemsMessage;

  // Found at wake, by name, under the panels above.
  Ref<Text> CrystalsAmount;  // CrystalsCont's "CrystalsAmount"
  Ref<Text> HPBottlesAmount;
  Ref<Text> MPBottlesAmount;
  Ref<Text> ImmortalityAmount;
  Ref<GameObject> Crystal;  // the purchase panel's pictures
  Ref<GameObject> ExtraLife;
  Ref<GameObject> HpBottle;
  Ref<GameObject> MpBottle;
  Ref<GameObject> Immortality;
  Ref<GameObject> GetExp;
  Ref<GameObject> ItemsCont;  // the adventure items panel's "ItemsCont"

  Ref<Button> HistoryButton;
  Ref<Button> AdventureButton;
  Ref<Button> SurvivalButton;

  Ref<GameObject> CurrentPanel;  // the panel that finished opening last
  int32_t OpenedPanelsCount = 1;
  // The root's own canvas, unless level data names another: switched off with no panel
  // open.
  Ref<Canvas> mainCanvas;

  // ---- the panels ----
  void OpenMainMenuPanel();
  void CloseMainMenuPanel();
  void OpenSettingsPanel();
  void CloseSettingsPanel();
  void OpenShopPanel();
  void CloseShopPanel();
  // Each buy button responds only while the player holds its price in crystals.
  void UpdateProductsInteractable();
  void OpenDeathPanel();
  void CloseDeathPanel();
  void OpenTryAgainPanel();
  void CloseTryAgainPanel();
  void OpenLevelFailedPanel();
  void CloseLevelFailedPanel();
  void OpenLevelSavedPanel();
  // Also lets the game run again and clears the cover.
  void CloseLevelSavedPanel();
  // Shows the one picture of `productNumber`: 1 crystals ("+amount"), 2 an extra life,
  // 3 a health bottle, 4 an energy bottle, 5 an immortality potion, 8 experience.
  void OpenPurchasePanel(int32_t amount, int32_t productNumber);
  void ClosePurchasePanel();
  void OpenResetSkillsPanel();
  void CloseResetSkillsPanel();
  void OpenCupMessagePanel();
  void CloseCupMessagePanel();
  void OpenCupStats();
  void CloseCupStats();
  // Item 1 also stops the game until the message closes.
  void OpenItemsMessage(int32_t Item);
  void CloseItemsMessage();
  void OpenControlsPanel();
  void CloseControlsPanel();
  void OpenLevelsListPanel();
  void CloseLevelsListPanel();
  void OpenAdventurePanel();
  void CloseAdventurePanel();
  void OpenLevelResultsPanel();
  void CloseLevelResultsPanel();
  void OpenAdventureResultsPanel();
  void CloseAdventureResultsPanel();
  // The pausing panel before an adventure level: the game stops under a dimmed cover.
  void OpenAdventureItemsPanel();
  void ShowAdventureItemsPanel();
  void CloseAdventureItemsPanel();
  void HideAdventureItemsPanel();
  void OpenAdventureScreenPanel();
  void CloseAdventureScreenPanel();
  void OpenComplexityLevelPanel();
  void CloseComplexityLevelPanel();
  void OpenAdventureBoosterPanel();
  void CloseAdventureBoosterPanel();
  void OpenAdventureChestMessagePanel();
  void CloseAdventureChestMessagePanel();
  // Stops the game under a dimmed cover while the points are chosen.
  void OpenLevelUpPanel();
  void CloseLevelUpPanel();
  void OpenLevelUpPanelNoBG();
  void CloseLevelUpPanelNoBG();
  // No animation: the loading panel is there at once, and its close resets the count.
  void OpenLoadingPanel();
  void CloseLoadingPanel();

  // Activates the main menu panel; in "MainMenu" shows the mode buttons with the portal
  // spinning and switches the in-level button bar's canvas off, in a level the other
  // way round; HistoryButton is selected either way.
  void ShowHideModes();
  // The adventure opens once story level 1 is completed.
  void UpdateModeButtons();
  // The hero's values and the level's ledger into the save: a checkpoint's, and the
  // level end's. Without a hero or a ledger nothing is saved.
  void SaveGameIntermediate();
  void SaveGameFinal();

  // The common animations, for panels of other parts of the game.
  void OpenPanel(GameObject* panel);
  void ClosePanel(GameObject* panel);

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // A panel's fade in progress.
  struct Fade {
    Ref<GameObject> panel;
    Tween tween;
    bool opening = false;
  };

  bool IsLive() const { return Current.get() == this; }
  bool InMainMenuScene() const;
  void OpenSlide(GameObject* panel);
  void CloseSlide(GameObject* panel);
  // Ends the fade under way for `panel`: a close finishes (so its count is right), an
  // open is dropped (so a closed panel never becomes current).
  void EndFade(GameObject* panel);
  void RootCanvas(bool on);
  void ShowCrystals(bool shown);
  void RefreshCrystals();
  void SetPortal(bool rotate);
  void SetButtonBarCanvas(bool on);
  void SetModesShown(bool shown);
  void SelectHistory();
  void Dim(float alpha);
  void PressBackButton();
  float Crystals() const;

  std::vector<Fade> fades_;
  bool itemOneShown_ = false;  // the items message stopped the game for item 1
};

}  // namespace fennec
