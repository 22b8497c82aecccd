/*
 * Opens and closes the menu panels through a shared fade (OpenPanel, ClosePanel) and a shared
 * slide (OpenSlide, CloseSlide). Running animations sit in fades_, so that a new request for a
 * panel first settles the old one through EndFade. OpenedPanelsCount decides when a close turns
 * the root canvas off, and CurrentPanel, set once a panel has finished opening, is what the back
 * key acts on. Around these the methods switch the crystal counter, the mode buttons, the dimming
 * cover and the pause, and read amounts from the save or from the hero.
 */
#include "menus/menu_panels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flow/cup_message_panel.h"
#include "flow/death_panel.h"
#include "flow/level_goals.h"
#include "hero/fenech_stats.h"
#include "menus/back_or_close_button.h"
#include "menus/pause.h"
#include "menus/product.h"
#include "menus/start_options.h"
#include "persistence/save_game_manager.h"
#include "platform/animation/animator.h"
#include "platform/app/application.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/reflection/reflect.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "shared/find_in_children.h"
#include "shared/number_text.h"
#include "story/cover_image.h"

namespace fennec {
namespace {

constexpr float kDimmed = 0.75f;  // the cover's alpha behind a pausing panel

// Switches only the drawing of the object and leaves its active state alone. A missing object or
// canvas is skipped, so callers may pass panels that level data left unset.
void SetCanvas(GameObject* object, bool on) {
  if (object == nullptr) return;
  if (auto* canvas = object->GetComponent<Canvas>()) canvas->SetEnabled(on);
}

void Activate(GameObject* object, bool active = true) {
  if (object != nullptr) object->SetActive(active);
}

void SetText(Text* text, float value) {
  if (text != nullptr) text->text = FloatText(value);
}

Text* TextIn(GameObject* object, const char* name) {
  GameObject* found = FindInChildren(object, name);
  return found != nullptr ? found->GetComponent<Text>() : nullptr;
}

void SetScale(GameObject* object, float scale) {
  if (object != nullptr) object->transform().SetLocalScale({scale, scale, scale});
}

// Sets the time scale and the pause flag together. Unfreezing puts the scale at 1, not at the
// value it had before, and freezes are not counted: the first release starts time again.
void Freeze(Engine& engine, bool frozen) {
  engine.time().timeScale = frozen ? 0.0f : 1.0f;
  if (Pause* pause = Pause::Current.get()) pause->isPaused = frozen;
}

// A button a player could press: shown, not squashed to nothing, switched on and
// responding.
bool Pressable(const Button& button) {
  const GameObject& object = button.gameObject();
  if (!object.activeInHierarchy() || !button.enabled() || !button.IsInteractable()) return false;
  // The world scale includes the parents', so a button under a squashed parent fails too. Zero on
  // x or y is enough; z is not looked at.
  const Vector3 scale = object.transform().lossyScale();
  return scale.x != 0 && scale.y != 0;
}

}  // namespace

// Taken by the first instance in Awake. Being a Ref, it reads as empty once that instance is gone.
Ref<MenuPanels> MenuPanels::Current;

void MenuPanels::Awake() {
  // An extra instance stops here, before it could take Current from the live one; Start and Update
  // make the same check.
  if (Current != nullptr && !IsLive()) return;
  Current = this;
  if (mainCanvas == nullptr) mainCanvas = GetComponent<Canvas>();
  // The children are looked up once and kept. What is not found stays empty, and SetText and
  // Activate skip it later.
  CrystalsAmount = TextIn(CrystalsCont.get(), "CrystalsAmount");
  HPBottlesAmount = TextIn(ShopPanel.get(), "HPBottlesAmount");
  MPBottlesAmount = TextIn(ShopPanel.get(), "MPBottlesAmount");
  ImmortalityAmount = TextIn(ShopPanel.get(), "ImmortalityAmount");
  GameObject* purchase = PurchasePanel.get();
  Crystal = FindInChildren(purchase, "Crystal");
  ExtraLife = FindInChildren(purchase, "ExtraLife");
  HpBottle = FindInChildren(purchase, "HpBottle");
  MpBottle = FindInChildren(purchase, "MpBottle");
  Immortality = FindInChildren(purchase, "Immortality");
  GetExp = FindInChildren(purchase, "GetExp");
  ItemsCont = FindInChildren(AdventureItemsPanel.get(), "ItemsCont");
  fades_.reserve(8);
}

void MenuPanels::Start() {
  if (!IsLive()) return;
  GameObject* mainMenu = MainMenuPanel.get();
  // Acts once, as the flag is cleared, and leaves the menu hidden. ClosePanel has no matching open
  // here: from a count of 0 it goes to -1, which its finish step puts back to 0.
  if (HideMainMenuOnStart && mainMenu != nullptr) {
    HideMainMenuOnStart = false;
    inMainMenu = false;
    if (StartOptions* options = StartOptions::Current.get()) options->inGame = true;
    mainMenu->SetActive(true);
    ClosePanel(mainMenu);
  }
  UpdateModeButtons();
  const bool inMenuScene = InMainMenuScene();
  // Must follow ClosePanel above, which empties CurrentPanel. In the menu scene the main menu
  // becomes current without an animation, so the back key works from the start.
  CurrentPanel = inMenuScene ? mainMenu : nullptr;
  if (inMenuScene && CurrentPanel != nullptr) {
    ShowCrystals(true);
    RefreshCrystals();
    SetModesShown(true);
    SelectHistory();
    SetPortal(true);
    SetButtonBarCanvas(false);
  }
}

void MenuPanels::Update() {
  if (!IsLive()) return;
  const auto* input = engine().system<Input>();
  if (input == nullptr || !input->GetKeyDown(KeyCode::Escape)) return;
  // A scene change under way owns the screen: nothing may open or close meanwhile.
  if (const StartOptions* options = StartOptions::Current.get();
      options != nullptr && options->isLoadingScene)
    return;
  PressBackButton();
}

void MenuPanels::PressBackButton() {
  GameObject* panel = CurrentPanel.get();
  if (panel == nullptr) return;
  std::vector<BackOrCloseButton*> marked;
  // Hidden children are collected too, so a panel whose marked button is hidden still returns
  // below and does not send the game to the background.
  panel->GetComponentsInChildren(marked, true);
  if (!marked.empty()) {
    // A hidden or disabled button is not pressed: the death panel hides its close
    // button for its first seconds on purpose.
    Button* button = marked.front()->GetComponent<Button>();
    if (button != nullptr && Pressable(*button)) button->onClick.Invoke();
    return;
  }
  // Reached only when the panel has no marked button. On the main menu of the menu scene the key
  // then puts the application in the background instead of quitting.
  if (InMainMenuScene() && panel == MainMenuPanel.get()) {
    if (auto* application = engine().system<Application>()) application->MoveToBackground();
  }
}

bool MenuPanels::InMainMenuScene() const { return engine().scenes().activeSceneName() == "MainMenu"; }

// ---- the common animations ----

void MenuPanels::EndFade(GameObject* panel) {
  // A live panel has at most one entry, since OpenPanel, ClosePanel and OpenSlide settle the old
  // one before adding theirs, so the first match is enough.
  for (size_t i = 0; i < fades_.size(); ++i) {
    if (fades_[i].panel.get() != panel) continue;
    // Copied out and erased before Kill, because completing a closing fade runs a callback that
    // itself walks and changes fades_. A closing fade is completed, so that it still lowers the
    // panel count; an opening one is dropped without becoming current.
    Fade fade = fades_[i];
    fades_.erase(fades_.begin() + static_cast<std::ptrdiff_t>(i));
    fade.tween.Kill(!fade.opening);
    return;
  }
}

void MenuPanels::OpenPanel(GameObject* panel) {
  if (panel == nullptr) return;
  // Must come before the count goes up. When the only open panel is reopened while it fades out,
  // finish takes the count from 1 to 0 and turns the root canvas off; the lines below then make it
  // 1 and turn the canvas on again.
  EndFade(panel);
  ++OpenedPanelsCount;
  SetCanvas(panel, true);
  RootCanvas(true);
  // Only x is set to 0, so a panel placed off to one side comes in, while its height and depth
  // stay as laid out.
  const Vector3 at = panel->transform().localPosition();
  panel->transform().SetLocalPosition({0, at.y, at.z});
  Ref<GameObject> opened = panel;
  auto* group = panel->GetComponent<CanvasGroup>();
  if (group == nullptr) {
    CurrentPanel = opened;
    return;
  }
  group->alpha = 0;
  Tween tween = TweenAlpha(*group, 1, MENU_ANIMATION_DURATION).SetEase(Ease::Linear).SetLink(*this);
  // The callback holds a Ref, not a pointer, as the panel may be destroyed during the fade. Until
  // it runs, CurrentPanel keeps its earlier value. It also restores blocksRaycasts, which a
  // finished close has cleared, so a reopened panel takes no taps while fading in.
  tween.OnComplete([this, opened] {
    EndFade(opened.get());
    GameObject* p = opened.get();
    if (p == nullptr) return;
    CurrentPanel = opened;
    if (auto* g = p->GetComponent<CanvasGroup>()) g->blocksRaycasts = true;
  });
  fades_.push_back({opened, tween, true});
}

void MenuPanels::ClosePanel(GameObject* panel) {
  CurrentPanel = nullptr;
  if (panel == nullptr) return;
  // A close cancels an open still fading in: the panel must not become current later.
  EndFade(panel);
  // The panel vanishes at once; the fade that follows is not seen, but it takes the alpha to 0 and
  // delays finish by MENU_ANIMATION_DURATION.
  panel->SetActive(false);
  SetCanvas(panel, false);
  Ref<GameObject> closed = panel;
  // The part of closing that waits for the fade. Closing one panel and opening another right away
  // takes the count through 1, 2 and 1, so the root canvas stays on between them; only a close
  // that reaches 0 turns it off.
  auto finish = [this, closed] {
    if (GameObject* p = closed.get()) {
      if (auto* g = p->GetComponent<CanvasGroup>()) g->blocksRaycasts = false;
    }
    // A close without a counted open, such as one after CloseLoadingPanel has zeroed the count,
    // would go below 0; the reset makes the next open count as 1.
    if (--OpenedPanelsCount <= 0) {
      OpenedPanelsCount = 0;
      RootCanvas(false);
    }
  };
  auto* group = panel->GetComponent<CanvasGroup>();
  if (group == nullptr) {
    finish();
    return;
  }
  Tween tween = TweenAlpha(*group, 0, MENU_ANIMATION_DURATION).SetEase(Ease::Linear).SetLink(*this);
  tween.OnComplete([this, closed, finish] {
    // The entry is removed by hand, because EndFade would complete a closing fade and so come back
    // here. The test on opening spares a newer open of the same panel. When EndFade started this,
    // the entry is already gone and the loop finds nothing to erase.
    for (size_t i = 0; i < fades_.size(); ++i) {
      if (fades_[i].panel.get() == closed.get() && !fades_[i].opening) {
        fades_.erase(fades_.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
    finish();
  });
  fades_.push_back({closed, tween, false});
}

void MenuPanels::OpenSlide(GameObject* panel) {
  if (panel == nullptr) return;
  panel->SetActive(true);
  EndFade(panel);
  ++OpenedPanelsCount;
  SetCanvas(panel, true);
  RootCanvas(true);
  Ref<GameObject> opened = panel;
  // Slides from wherever the panel stands to x = 0 and needs no CanvasGroup. Like a fade it is
  // listed as opening, so a close in mid-slide drops it and the panel does not become current.
  Tween tween = TweenLocalPositionX(panel->transform(), 0, MENU_ANIMATION_DURATION)
                    .SetEase(Ease::OutCirc)
                    .SetLink(*this);
  tween.OnComplete([this, opened] {
    EndFade(opened.get());
    if (opened != nullptr) CurrentPanel = opened;
  });
  fades_.push_back({opened, tween, true});
}

void MenuPanels::CloseSlide(GameObject* panel) {
  CurrentPanel = nullptr;
  if (panel != nullptr) EndFade(panel);
  SetCanvas(panel, false);
  // Besides the closed panel this deactivates the others named here too. The main menu panel is
  // not in the list and stays as it is.
  for (GameObject* p : {LevelsListPanel.get(),
                        AdventurePanel.get(),
                        ShopPanel.get(),
                        SettingsPanel.get(),
                        LevelResultsPanel.get(),
                        LevelUpPanel.get(),
                        LoadingPanel.get(),
                        DeathPanel.get(),
                        TryAgainPanel.get(),
                        LevelFailedPanel.get(),
                        LevelSavedPanel.get(),
                        PurchasePanel.get(),
                        ResetSkillsPanel.get(),
                        ControlsPanel.get(),
                        CupMessagePanel.get(),
                        CupStats.get(),
                        ItemsMessage.get(),
                        AdventureResultsPanel.get(),
                        AdventureItemsPanel.get(),
                        AdventureScreenPanel.get(),
                        ComplexityLevelPanel.get(),
                        AdventureBoosterPanel.get(),
                        AdventureChestMessagePanel.get()})
    Activate(p, false);
}

// ---- helpers ----

void MenuPanels::RootCanvas(bool on) {
  if (Canvas* canvas = mainCanvas.get()) canvas->SetEnabled(on);
}

void MenuPanels::ShowCrystals(bool shown) { Activate(CrystalsCont.get(), shown); }

float MenuPanels::Crystals() const {
  // In a level the hero holds the running amount; the save serves in the menu scene and also when
  // no hero is found.
  if (!InMainMenuScene()) {
    if (const auto* hero = engine().FindObjectOfType<FenechStats>()) return hero->FullCrystals;
  }
  return SaveGameManager::Instance().PlayerData.FullCrystals;
}

void MenuPanels::RefreshCrystals() {
  SetText(CrystalsAmount.get(), SaveGameManager::Instance().PlayerData.FullCrystals);
}

void MenuPanels::SetPortal(bool rotate) {
  const Pause* pause = Pause::Current.get();
  GameObject* portal = pause != nullptr ? FindInChildren(pause->modes.get(), "Portal") : nullptr;
  if (portal == nullptr) return;
  if (auto* spin = portal->GetComponent<Animator>()) spin->SetBool("rotate", rotate);
}

void MenuPanels::SetButtonBarCanvas(bool on) {
  if (const Pause* pause = Pause::Current.get()) SetCanvas(pause->buttons.get(), on);
}

void MenuPanels::SetModesShown(bool shown) {
  if (const Pause* pause = Pause::Current.get()) Activate(pause->modes.get(), shown);
}

void MenuPanels::SelectHistory() {
  if (Button* history = HistoryButton.get()) history->Select();
}

void MenuPanels::Dim(float alpha) {
  if (CoverImage* cover = CoverImage::Current.get())
    cover->Fade(CoverType::Plain, alpha, MENU_ANIMATION_DURATION);
}

// ---- the main menu ----

void MenuPanels::OpenMainMenuPanel() {
  GameObject* panel = MainMenuPanel.get();
  Activate(panel);
  StartOptions* options = StartOptions::Current.get();
  const bool inGame = options != nullptr && options->inGame;
  // Neither in a game nor in the menu scene: the menu scene is opened, and the panel gets its
  // canvas without OpenPanel, so it is neither counted nor made current here.
  if (!inGame && !InMainMenuScene()) {
    if (options != nullptr) options->OpenMainMenuScene();
    SetCanvas(panel, true);
    inMainMenu = true;
    return;
  }
  SetPortal(true);
  OpenPanel(panel);
  ShowCrystals(true);
  RefreshCrystals();
  SelectHistory();
  SetCanvas(panel, true);
  inMainMenu = true;
}

void MenuPanels::CloseMainMenuPanel() {
  GameObject* panel = MainMenuPanel.get();
  // A hidden menu is not current, and one still fading in must not become so.
  EndFade(panel);
  // Another panel may be current by now and must stay so; ClosePanel would empty CurrentPanel
  // without asking. Also unlike there, the menu object stays active and only its canvas goes off.
  if (CurrentPanel.get() == panel) CurrentPanel = nullptr;
  SetCanvas(panel, false);
  inMainMenu = false;
}

void MenuPanels::ShowHideModes() {
  Activate(MainMenuPanel.get());
  // Sets the surroundings by scene: portal and mode buttons in the menu scene, the button bar in a
  // level. CloseShopPanel relies on this, as the shop can be opened in both.
  const bool inMenuScene = InMainMenuScene();
  SetPortal(inMenuScene);
  SetModesShown(inMenuScene);
  SelectHistory();
  SetButtonBarCanvas(!inMenuScene);
}

// With one available level the adventure button cannot be pressed; from two on it can.
void MenuPanels::UpdateModeButtons() {
  if (Button* adventure = AdventureButton.get())
    adventure->interactable = SaveGameManager::Instance().AvailableLevels() > 1;
}

// ---- settings and shop ----

void MenuPanels::OpenSettingsPanel() {
  // Activated before OpenPanel, which turns on the canvas but not the object, while ClosePanel
  // leaves the object inactive. The other openers built on OpenPanel activate first too.
  Activate(SettingsPanel.get());
  OpenPanel(SettingsPanel.get());
}

void MenuPanels::CloseSettingsPanel() { ClosePanel(SettingsPanel.get()); }

void MenuPanels::OpenShopPanel() {
  GameObject* panel = ShopPanel.get();
  Activate(panel);
  inShopPanelOpen = true;
  ShowCrystals(true);
  OpenPanel(panel);
  // In the menu scene the amounts come from the save, in a level from the hero, whose counts may
  // differ from it. With no hero the old texts stay.
  if (InMainMenuScene()) {
    const PlayerData& saved = SaveGameManager::Instance().PlayerData;
    SetText(CrystalsAmount.get(), saved.FullCrystals);
    SetText(HPBottlesAmount.get(), saved.HpBottles);
    SetText(MPBottlesAmount.get(), saved.MpBottles);
    SetText(ImmortalityAmount.get(), saved.Immortality);
  } else if (const auto* hero = engine().FindObjectOfType<FenechStats>()) {
    SetText(CrystalsAmount.get(), hero->FullCrystals);
    SetText(HPBottlesAmount.get(), hero->HpBottles);
    SetText(MPBottlesAmount.get(), hero->MpBottles);
    SetText(ImmortalityAmount.get(), hero->Immortality);
  }
  UpdateProductsInteractable();
}

void MenuPanels::CloseShopPanel() {
  inShopPanelOpen = false;
  ClosePanel(ShopPanel.get());
  ShowHideModes();
}

void MenuPanels::UpdateProductsInteractable() {
  GameObject* shop = ShopPanel.get();
  if (shop == nullptr) return;
  const float crystals = Crystals();
  std::vector<product*> products;
  shop->GetComponentsInChildren(products, true);
  // The sign of price is ignored: a price of 50 or -50 enables the button from 50 crystals on,
  // while 49 leave it off. Hidden products are updated too, so they are right when shown.
  for (product* item : products) {
    if (auto* button = item->GetComponent<Button>())
      button->interactable = crystals >= static_cast<float>(std::abs(item->price));
  }
}

// ---- death and failure ----

void MenuPanels::OpenDeathPanel() {
  GameObject* panel = DeathPanel.get();
  Activate(panel);
  // The type needs fennec:: because inside this class the plain name is the panel field. The close
  // button is postponed before the panel opens, so the back key cannot close it at once:
  // PressBackButton skips a hidden button.
  if (auto* death = panel != nullptr ? panel->GetComponent<fennec::DeathPanel>() : nullptr) {
    death->PostponeCloseButton();
    death->UpdateResetButton();
  }
  OpenPanel(panel);
}

void MenuPanels::CloseDeathPanel() { ClosePanel(DeathPanel.get()); }

void MenuPanels::OpenTryAgainPanel() {
  Activate(TryAgainPanel.get());
  OpenPanel(TryAgainPanel.get());
}

void MenuPanels::CloseTryAgainPanel() { ClosePanel(TryAgainPanel.get()); }

void MenuPanels::OpenLevelFailedPanel() {
  Activate(LevelFailedPanel.get());
  OpenPanel(LevelFailedPanel.get());
}

void MenuPanels::CloseLevelFailedPanel() {
  ClosePanel(LevelFailedPanel.get());
  SetModesShown(true);
  SelectHistory();
  SetButtonBarCanvas(false);
}

void MenuPanels::OpenLevelSavedPanel() {
  Activate(LevelSavedPanel.get());
  OpenPanel(LevelSavedPanel.get());
}

void MenuPanels::CloseLevelSavedPanel() {
  // Time and cover are reset whoever changed them, as OpenLevelSavedPanel itself neither stops
  // time nor dims.
  Freeze(engine(), false);
  Dim(0);
  ClosePanel(LevelSavedPanel.get());
}

// ---- purchases, skills, cups and items ----

void MenuPanels::OpenPurchasePanel(int32_t amount, int32_t productNumber) {
  GameObject* panel = PurchasePanel.get();
  Activate(panel);
  // Product numbers and their pictures. Only the matching one is shown: 3 gives HpBottle alone,
  // while a number not listed, such as 6, hides all of them.
  const std::pair<int32_t, GameObject*> pictures[] = {{1, Crystal.get()},     {2, ExtraLife.get()},
                                                      {3, HpBottle.get()},    {4, MpBottle.get()},
                                                      {5, Immortality.get()}, {8, GetExp.get()}};
  for (const auto& [number, picture] : pictures) Activate(picture, number == productNumber);
  // Only product 1 shows its amount, so 100 reads +100; for the others amount is not used.
  if (productNumber == 1) {
    if (Text* text = TextIn(Crystal.get(), "Amount")) text->text = "+" + std::to_string(amount);
  }
  OpenPanel(panel);
}

void MenuPanels::ClosePurchasePanel() { ClosePanel(PurchasePanel.get()); }

void MenuPanels::OpenResetSkillsPanel() {
  Activate(ResetSkillsPanel.get());
  ShowCrystals(true);
  RefreshCrystals();
  OpenPanel(ResetSkillsPanel.get());
}

void MenuPanels::CloseResetSkillsPanel() {
  ShowCrystals(true);
  RefreshCrystals();
  ClosePanel(ResetSkillsPanel.get());
}

void MenuPanels::OpenCupMessagePanel() {
  GameObject* panel = CupMessagePanel.get();
  if (panel != nullptr) {
    if (auto* cups = panel->GetComponent<fennec::CupMessagePanel>()) cups->CalculateCups();
  }
  Activate(panel);
  OpenPanel(panel);
}

void MenuPanels::CloseCupMessagePanel() { ClosePanel(CupMessagePanel.get()); }

void MenuPanels::OpenCupStats() {
  Activate(CupStats.get());
  OpenPanel(CupStats.get());
}

void MenuPanels::CloseCupStats() { ClosePanel(CupStats.get()); }

void MenuPanels::OpenItemsMessage(int32_t Item) {
  Activate(ItemsMessage.get());
  // Only item 1 stops time; the pause flag and the dimming below apply to every item.
  if (Item == 1) {
    engine().time().timeScale = 0;
    // Tells CloseItemsMessage that this message stopped time and that the close has to start it
    // again.
    itemOneShown_ = true;
  }
  if (Pause* pause = Pause::Current.get()) pause->isPaused = true;
  Dim(kDimmed);
  OpenPanel(ItemsMessage.get());
}

void MenuPanels::CloseItemsMessage() {
  if (itemOneShown_) {
    itemOneShown_ = false;
    Freeze(engine(), false);
    Dim(0);
  }
  ClosePanel(ItemsMessage.get());
}

void MenuPanels::OpenControlsPanel() {
  GameObject* panel = ControlsPanel.get();
  Activate(panel);
  // The panel's own background is shown only in the menu scene; in a level it is switched off.
  if (GameObject* background = FindInChildren(panel, "Background")) background->SetActive(InMainMenuScene());
  ShowCrystals(false);
  OpenPanel(panel);
}

void MenuPanels::CloseControlsPanel() { ClosePanel(ControlsPanel.get()); }

// ---- the level lists and results ----

void MenuPanels::OpenLevelsListPanel() { OpenSlide(LevelsListPanel.get()); }

void MenuPanels::CloseLevelsListPanel() {
  // CloseSlide also deactivates the other panels of its list, so the mode buttons are brought back
  // only after it.
  CloseSlide(LevelsListPanel.get());
  SetModesShown(true);
  SelectHistory();
  SetButtonBarCanvas(false);
}

void MenuPanels::OpenAdventurePanel() { OpenSlide(AdventurePanel.get()); }

void MenuPanels::CloseAdventurePanel() {
  CloseSlide(AdventurePanel.get());
  SetModesShown(true);
  if (Button* adventure = AdventureButton.get()) adventure->Select();
  SetButtonBarCanvas(false);
}

void MenuPanels::OpenLevelResultsPanel() {
  GameObject* panel = LevelResultsPanel.get();
  Activate(panel);
  const bool last = SaveGameManager::Instance().CurrentLevelNumber == SaveGameManager::LAST_LEVEL_NUMBER;
  // On the last level the final button replaces the usual one. Neither is deactivated: the
  // unwanted one gets scale 0, which Pressable counts as not pressable.
  SetScale(FindInChildren(panel, "ButtonContinueFinal"), last ? 1.0f : 0.0f);
  SetScale(FindInChildren(panel, "ButtonContinue"), last ? 0.0f : 1.0f);
  ShowCrystals(true);
  // The counter last showed the crystals the level started with; the level-end save
  // has just written what the run brought.
  RefreshCrystals();
  OpenPanel(panel);
}

void MenuPanels::CloseLevelResultsPanel() {
  ShowCrystals(false);
  ClosePanel(LevelResultsPanel.get());
}

void MenuPanels::OpenAdventureResultsPanel() {
  Activate(AdventureResultsPanel.get());
  ShowCrystals(false);
  OpenPanel(AdventureResultsPanel.get());
}

void MenuPanels::CloseAdventureResultsPanel() { ClosePanel(AdventureResultsPanel.get()); }

void MenuPanels::OpenAdventureItemsPanel() {
  Activate(AdventureItemsPanel.get());
  ShowAdventureItemsPanel();
  OpenPanel(AdventureItemsPanel.get());
}

void MenuPanels::ShowAdventureItemsPanel() {
  // This half of opening sets up pause, cover, counter and items, and touches neither the fade nor
  // the panel count. It is registered as an operation of its own, as is HideAdventureItemsPanel.
  Freeze(engine(), true);
  Dim(kDimmed);
  ShowCrystals(true);
  RefreshCrystals();
  Activate(ItemsCont.get());
  // The name is in lower case here and belongs to a child of the items panel; SetPortal looks for
  // Portal under the pause's modes.
  if (GameObject* portal = FindInChildren(AdventureItemsPanel.get(), "portal")) {
    if (auto* spin = portal->GetComponent<Animator>()) spin->SetBool("rotate", true);
  }
}

void MenuPanels::CloseAdventureItemsPanel() {
  HideAdventureItemsPanel();
  ClosePanel(AdventureItemsPanel.get());
}

void MenuPanels::HideAdventureItemsPanel() {
  // Undoes ShowAdventureItemsPanel step by step, so a change in one needs its counterpart in the
  // other.
  Freeze(engine(), false);
  Dim(0);
  ShowCrystals(false);
  Activate(ItemsCont.get(), false);
  if (GameObject* portal = FindInChildren(AdventureItemsPanel.get(), "portal")) {
    if (auto* spin = portal->GetComponent<Animator>()) spin->SetBool("rotate", false);
  }
}

void MenuPanels::OpenAdventureScreenPanel() {
  Activate(AdventureScreenPanel.get());
  OpenPanel(AdventureScreenPanel.get());
}

void MenuPanels::CloseAdventureScreenPanel() { ClosePanel(AdventureScreenPanel.get()); }

void MenuPanels::OpenComplexityLevelPanel() {
  Activate(ComplexityLevelPanel.get());
  OpenPanel(ComplexityLevelPanel.get());
}

void MenuPanels::CloseComplexityLevelPanel() { ClosePanel(ComplexityLevelPanel.get()); }

void MenuPanels::OpenAdventureBoosterPanel() {
  Activate(AdventureBoosterPanel.get());
  OpenPanel(AdventureBoosterPanel.get());
}

void MenuPanels::CloseAdventureBoosterPanel() { ClosePanel(AdventureBoosterPanel.get()); }

void MenuPanels::OpenAdventureChestMessagePanel() {
  Activate(AdventureChestMessagePanel.get());
  OpenPanel(AdventureChestMessagePanel.get());
}

void MenuPanels::CloseAdventureChestMessagePanel() { ClosePanel(AdventureChestMessagePanel.get()); }

// ---- level-up ----

void MenuPanels::OpenLevelUpPanel() {
  Activate(LevelUpPanel.get());
  // CloseLevelUpPanel must end this pause, since CloseLevelUpPanelNoBG leaves the time scale and
  // the cover untouched.
  Freeze(engine(), true);
  Dim(kDimmed);
  ShowCrystals(false);
  OpenPanel(LevelUpPanel.get());
}

void MenuPanels::CloseLevelUpPanel() {
  Freeze(engine(), false);
  Dim(0);
  ClosePanel(LevelUpPanel.get());
}

void MenuPanels::OpenLevelUpPanelNoBG() {
  // The same panel, with time, pause flag, cover and crystal counter left as they are.
  Activate(LevelUpPanel.get());
  OpenPanel(LevelUpPanel.get());
}

void MenuPanels::CloseLevelUpPanelNoBG() { ClosePanel(LevelUpPanel.get()); }

// ---- loading ----

void MenuPanels::OpenLoadingPanel() {
  GameObject* panel = LoadingPanel.get();
  ++OpenedPanelsCount;
  RootCanvas(true);
  SetCanvas(panel, true);
  if (panel == nullptr) return;
  panel->SetActive(true);
  // Shown at full strength at once, without a fade, and without becoming the current panel.
  if (auto* group = panel->GetComponent<CanvasGroup>()) group->alpha = 1;
}

void MenuPanels::CloseLoadingPanel() {
  // Reset rather than lowered, so panels counted before the loading no longer hold the root canvas
  // on: the next open and close take the count to 1 and back to 0.
  OpenedPanelsCount = 0;
  Activate(LoadingPanel.get(), false);
}

// ---- saving ----

void MenuPanels::SaveGameIntermediate() {
  const auto* hero = engine().FindObjectOfType<FenechStats>();
  const LevelGoals* goals = LevelGoals::Current.get();
  if (hero == nullptr || goals == nullptr) return;
  // The arguments go by position, so their order must follow the manager's parameters.
  // SaveGameFinal passes the same list and has to change along with it.
  SaveGameManager::Instance().UpdateLevelAndSaveGameIntermediate(
      hero->LevelUpPoints, hero->HealthPoints, hero->EnergyPoints, hero->AttackPoints, hero->MagicPoints,
      hero->HasSword, hero->HasMagic, hero->AdditionalHealth, hero->AdditionalEnergy, hero->FullExperience,
      hero->FullCrystals, hero->HpBottles, hero->MpBottles, hero->Immortality, hero->item1, hero->item2,
      hero->item3, hero->item4, *goals);
}

void MenuPanels::SaveGameFinal() {
  const auto* hero = engine().FindObjectOfType<FenechStats>();
  const LevelGoals* goals = LevelGoals::Current.get();
  // As in the intermediate save, nothing is written unless both a hero and level goals exist.
  if (hero == nullptr || goals == nullptr) return;
  SaveGameManager::Instance().UpdateLevelAndSaveGameFinal(
      hero->LevelUpPoints, hero->HealthPoints, hero->EnergyPoints, hero->AttackPoints, hero->MagicPoints,
      hero->HasSword, hero->HasMagic, hero->AdditionalHealth, hero->AdditionalEnergy, hero->FullExperience,
      hero->FullCrystals, hero->HpBottles, hero->MpBottles, hero->Immortality, hero->item1, hero->item2,
      hero->item3, hero->item4, *goals);
}

namespace {

using P = MenuPanels;

// Runs during static initialisation; the constant exists for that side effect. Fields and
// operations are registered under these strings, so a string should stay as it is even when its
// member is renamed.
const bool kRegistered = RegisterComponent<MenuPanels>("MenuPanels", [](auto& t) {
  t.Field("HideMainMenuOnStart", &P::HideMainMenuOnStart);
  t.Field("inMainMenu", &P::inMainMenu);
  t.Field("inShopPanelOpen", &P::inShopPanelOpen);
  t.Field("SettingsPanel", &P::SettingsPanel);
  t.Field("MainMenuPanel", &P::MainMenuPanel);
  t.Field("LevelsListPanel", &P::LevelsListPanel);
  t.Field("LevelResultsPanel", &P::LevelResultsPanel);
  t.Field("LevelUpPanel", &P::LevelUpPanel);
  t.Field("LoadingPanel", &P::LoadingPanel);
  t.Field("ShopPanel", &P::ShopPanel);
  t.Field("DeathPanel", &P::DeathPanel);
  t.Field("TryAgainPanel", &P::TryAgainPanel);
  t.Field("LevelFailedPanel", &P::LevelFailedPanel);
  t.Field("LevelSavedPanel", &P::LevelSavedPanel);
  t.Field("PurchasePanel", &P::PurchasePanel);
  t.Field("ResetSkillsPanel", &P::ResetSkillsPanel);
  t.Field("ControlsPanel", &P::ControlsPanel);
  t.Field("CupMessagePanel", &P::CupMessagePanel);
  t.Field("CrystalsCont", &P::CrystalsCont);
  t.Field("AdventurePanel", &P::AdventurePanel);
  t.Field("AdventureResultsPanel", &P::AdventureResultsPanel);
  t.Field("AdventureItemsPanel", &P::AdventureItemsPanel);
  t.Field("AdventureScreenPanel", &P::AdventureScreenPanel);
  t.Field("ComplexityLevelPanel", &P::ComplexityLevelPanel);
  t.Field("AdventureBoosterPanel", &P::AdventureBoosterPanel);
  t.Field("AdventureChestMessagePanel", &P::AdventureChestMessagePanel);
  t.Field("CupStats", &P::CupStats);
  t.Field("ItemsMessage", &P::ItemsMessage);
  t.Field("HistoryButton", &P::HistoryButton);
  t.Field("AdventureButton", &P::AdventureButton);
  t.Field("SurvivalButton", &P::SurvivalButton);
  t.Field("CurrentPanel", &P::CurrentPanel);
  t.Field("OpenedPanelsCount", &P::OpenedPanelsCount);
  t.Field("mainCanvas", &P::mainCanvas);
  t.Operation("OpenMainMenuPanel", &P::OpenMainMenuPanel);
  t.Operation("CloseMainMenuPanel", &P::CloseMainMenuPanel);
  t.Operation("OpenSettingsPanel", &P::OpenSettingsPanel);
  t.Operation("CloseSettingsPanel", &P::CloseSettingsPanel);
  t.Operation("OpenShopPanel", &P::OpenShopPanel);
  t.Operation("CloseShopPanel", &P::CloseShopPanel);
  t.Operation("UpdateProductsInteractable", &P::UpdateProductsInteractable);
  t.Operation("OpenDeathPanel", &P::OpenDeathPanel);
  t.Operation("CloseDeathPanel", &P::CloseDeathPanel);
  t.Operation("OpenTryAgainPanel", &P::OpenTryAgainPanel);
  t.Operation("CloseTryAgainPanel", &P::CloseTryAgainPanel);
  t.Operation("OpenLevelFailedPanel", &P::OpenLevelFailedPanel);
  t.Operation("CloseLevelFailedPanel", &P::CloseLevelFailedPanel);
  t.Operation("OpenLevelSavedPanel", &P::OpenLevelSavedPanel);
  t.Operation("CloseLevelSavedPanel", &P::CloseLevelSavedPanel);
  // Takes two arguments, hence OperationOfMany and a lambda in place of the method pointer.
  t.OperationOfMany("OpenPurchasePanel", [](P& p, int32_t amount, int32_t productNumber) {
    p.OpenPurchasePanel(amount, productNumber);
  });
  t.Operation("ClosePurchasePanel", &P::ClosePurchasePanel);
  t.Operation("OpenResetSkillsPanel", &P::OpenResetSkillsPanel);
  t.Operation("CloseResetSkillsPanel", &P::CloseResetSkillsPanel);
  t.Operation("OpenCupMessagePanel", &P::OpenCupMessagePanel);
  t.Operation("CloseCupMessagePanel", &P::CloseCupMessagePanel);
  t.Operation("OpenCupStats", &P::OpenCupStats);
  t.Operation("CloseCupStats", &P::CloseCupStats);
  t.Operation("OpenItemsMessage", &P::OpenItemsMessage);
  t.Operation("CloseItemsMessage", &P::CloseItemsMessage);
  t.Operation("OpenControlsPanel", &P::OpenControlsPanel);
  t.Operation("CloseControlsPanel", &P::CloseControlsPanel);
  t.Operation("OpenLevelsListPanel", &P::OpenLevelsListPanel);
  t.Operation("CloseLevelsListPanel", &P::CloseLevelsListPanel);
  t.Operation("OpenAdventurePanel", &P::OpenAdventurePanel);
  t.Operation("CloseAdventurePanel", &P::CloseAdventurePanel);
  t.Operation("OpenLevelResultsPanel", &P::OpenLevelResultsPanel);
  t.Operation("CloseLevelResultsPanel", &P::CloseLevelResultsPanel);
  t.Operation("OpenAdventureResultsPanel", &P::OpenAdventureResultsPanel);
  t.Operation("CloseAdventureResultsPanel", &P::CloseAdventureResultsPanel);
  t.Operation("OpenAdventureItemsPanel", &P::OpenAdventureItemsPanel);
  t.Operation("ShowAdventureItemsPanel", &P::ShowAdventureItemsPanel);
  t.Operation("CloseAdventureItemsPanel", &P::CloseAdventureItemsPanel);
  t.Operation("HideAdventureItemsPanel", &P::HideAdventureItemsPanel);
  t.Operation("OpenAdventureScreenPanel", &P::OpenAdventureScreenPanel);
  t.Operation("CloseAdventureScreenPanel", &P::CloseAdventureScreenPanel);
  t.Operation("OpenComplexityLevelPanel", &P::OpenComplexityLevelPanel);
  t.Operation("CloseComplexityLevelPanel", &P::CloseComplexityLevelPanel);
  t.Operation("OpenAdventureBoosterPanel", &P::OpenAdventureBoosterPanel);
  t.Operation("CloseAdventureBoosterPanel", &P::CloseAdventureBoosterPanel);
  t.Operation("OpenAdventureChestMessagePanel", &P::OpenAdventureChestMessagePanel);
  t.Operation("CloseAdventureChestMessagePanel", &P::CloseAdventureChestMessagePanel);
  t.Operation("OpenLevelUpPanel", &P::OpenLevelUpPanel);
  t.Operation("CloseLevelUpPanel", &P::CloseLevelUpPanel);
  t.Operation("OpenLevelUpPanelNoBG", &P::OpenLevelUpPanelNoBG);
  t.Operation("CloseLevelUpPanelNoBG", &P::CloseLevelUpPanelNoBG);
  t.Operation("OpenLoadingPanel", &P::OpenLoadingPanel);
  t.Operation("CloseLoadingPanel", &P::CloseLoadingPanel);
  t.Operation("ShowHideModes", &P::ShowHideModes);
  t.Operation("UpdateModeButtons", &P::UpdateModeButtons);
  t.Operation("SaveGameIntermediate", &P::SaveGameIntermediate);
  t.Operation("SaveGameFinal", &P::SaveGameFinal);
});

}  // namespace
}  // namespace fennec
