#include "menus/menu_panels.h"

#include <gtest/gtest.h>

#include "menus/back_or_close_button.h"
#include "menus/dont_destroy.h"
#include "menus/menu_game.h"
#include "menus/product.h"
#include "persistence/save_game_manager.h"
#include "platform/app/application.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

using test::MenuGame;

float Alpha(GameObject* panel) { return panel->GetComponent<CanvasGroup>()->alpha; }
bool CanvasOn(GameObject* object) { return object->GetComponent<Canvas>()->enabled(); }

// The main menu is current from the start: the counter shows the save's crystals and
// the mode buttons are up, the in-level button bar is not.
TEST(MenuPanels, TheMainMenuStartsCurrentWithTheCrystalsAndTheModes) {
  MenuGame game;
  MenuPanels& p = game.panels();
  EXPECT_EQ(p.CurrentPanel.get(), p.MainMenuPanel.get());
  EXPECT_EQ(p.OpenedPanelsCount, 1);
  EXPECT_TRUE(p.CrystalsCont->activeSelf());
  EXPECT_EQ(p.CrystalsAmount->text, "90") << "a new player's crystals";
  EXPECT_TRUE(game.pause().modes->activeInHierarchy());
  EXPECT_FALSE(CanvasOn(game.pause().buttons.get()));
  EXPECT_TRUE(p.HistoryButton->selected());
  EXPECT_FALSE(p.AdventureButton->interactable) << "story level 1 is not completed";
}

// Opening fades the panel's group in, linearly over 0.25 s of real time, the game
// stopped or not; only then is it current.
TEST(MenuPanels, AnOpenFadesInLinearlyAndTheFinishedPanelBecomesCurrent) {
  MenuGame game;
  game.engine().time().timeScale = 0;
  MenuPanels& p = game.panels();
  GameObject* settings = p.SettingsPanel.get();
  p.CloseMainMenuPanel();
  p.OpenSettingsPanel();
  EXPECT_TRUE(settings->activeSelf());
  EXPECT_EQ(p.OpenedPanelsCount, 2);
  EXPECT_EQ(Alpha(settings), 0);
  for (int f = 1; f < 15; ++f) {
    game.Run(1);
    EXPECT_NEAR(Alpha(settings), static_cast<float>(f) / 15, 1e-5) << f;
    EXPECT_EQ(p.CurrentPanel.get(), nullptr) << f;
  }
  game.Run(1);
  EXPECT_EQ(Alpha(settings), 1);
  EXPECT_EQ(p.CurrentPanel.get(), settings);
  EXPECT_TRUE(settings->GetComponent<CanvasGroup>()->blocksRaycasts);
}

// A close is at once (inactive, canvas off, not current); the count drops when its
// fade is done, and at 0 the root canvas goes off.
TEST(MenuPanels, ACloseCountsWhenItsFadeIsDoneAndTheLastOneSwitchesTheRootOff) {
  MenuGame game;
  MenuPanels& p = game.panels();
  GameObject* shop = p.ShopPanel.get();
  p.OpenShopPanel();
  game.RunFor(0.3);
  ASSERT_EQ(p.CurrentPanel.get(), shop);
  p.CloseShopPanel();
  EXPECT_FALSE(shop->activeSelf());
  EXPECT_FALSE(CanvasOn(shop));
  EXPECT_EQ(p.CurrentPanel.get(), nullptr);
  EXPECT_EQ(p.OpenedPanelsCount, 2);
  game.RunFor(0.3);
  EXPECT_EQ(p.OpenedPanelsCount, 1);
  EXPECT_TRUE(p.mainCanvas->enabled());
  p.OpenCupStats();
  game.RunFor(0.3);
  p.OpenedPanelsCount = 1;  // as if the cups had been the one panel open
  p.CloseCupStats();
  game.RunFor(0.3);
  EXPECT_EQ(p.OpenedPanelsCount, 0);
  EXPECT_FALSE(p.mainCanvas->enabled());
}

// Closed while it still fades in, a panel never becomes current: the back key would
// otherwise close it again and take the root canvas away under the main menu.
TEST(MenuPanels, APanelClosedDuringItsOpenFadeNeverBecomesCurrent) {
  MenuGame game;
  MenuPanels& p = game.panels();
  p.CloseMainMenuPanel();
  p.OpenSettingsPanel();
  game.Run(5);
  p.CloseSettingsPanel();
  p.OpenMainMenuPanel();
  game.RunFor(0.5);
  EXPECT_EQ(p.CurrentPanel.get(), p.MainMenuPanel.get());
  EXPECT_FALSE(p.SettingsPanel->activeSelf());
  EXPECT_EQ(p.OpenedPanelsCount, 2) << "the menu's first open, and its second; the settings came and went";
  game.Press("Escape");
  game.Run(20);
  EXPECT_TRUE(p.mainCanvas->enabled());
  EXPECT_TRUE(CanvasOn(p.MainMenuPanel.get()));
}

// The back key presses the current panel's marked button; on the main menu in
// "MainMenu" it sends the game to the background; during a fade it does nothing.
TEST(MenuPanels, TheBackKeyPressesTheMarkedButtonOrSendsTheGameAway) {
  MenuGame game;
  MenuPanels& p = game.panels();
  int sentAway = 0;
  game.engine().system<Application>()->SetBackgroundRequest([&] { ++sentAway; });
  p.CloseMainMenuPanel();
  p.OpenShopPanel();
  game.Run(3);
  game.Press("Escape");  // still fading in
  EXPECT_TRUE(p.ShopPanel->activeSelf());
  game.RunFor(0.3);
  ASSERT_EQ(p.CurrentPanel.get(), p.ShopPanel.get());
  game.Press("Escape");
  EXPECT_FALSE(p.ShopPanel->activeSelf()) << "its close button: close, then the main menu";
  EXPECT_TRUE(CanvasOn(p.MainMenuPanel.get()));
  EXPECT_EQ(sentAway, 0);
  game.Press("Escape");  // the menu fades in
  EXPECT_EQ(sentAway, 0);
  game.RunFor(0.3);
  game.Press("Escape");
  EXPECT_EQ(sentAway, 1);
}

// The back key presses the marked button only as a player could: shown, full size,
// switched on and responding.
TEST(MenuPanels, TheBackKeyLeavesAButtonAPlayerCouldNotPress) {
  struct Case {
    const char* name;
    void (*spoil)(Button&);
  };
  const Case cases[] = {
      {"squashed to nothing",
       [](Button& b) {
         b.transform().SetLocalScale({0, 0, 0});
       }},
      {"hidden", [](Button& b) { b.gameObject().SetActive(false); }},
      {"not interactable", [](Button& b) { b.interactable = false; }},
      {"switched off", [](Button& b) { b.SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    MenuGame game;
    MenuPanels& p = game.panels();
    p.OpenDeathPanel();
    // The death panel's close button shows 3 s after it opens; spoiled from there.
    game.RunFor(3.1);
    ASSERT_EQ(p.CurrentPanel.get(), p.DeathPanel.get()) << c.name;
    Button* close = game.Find("UI/Panels/DeathPanel/ButtonClose")->GetComponent<Button>();
    ASSERT_EQ(close->transform().localScale().x, 1) << c.name;
    ASSERT_NE(close->GetComponent<BackOrCloseButton>(), nullptr);
    c.spoil(*close);
    game.Press("Escape");
    EXPECT_TRUE(p.DeathPanel->activeSelf()) << c.name;
    EXPECT_EQ(p.CurrentPanel.get(), p.DeathPanel.get()) << c.name;
  }
}

// Each buy button responds while the crystals cover its price; the texts show the
// save's counts in "MainMenu".
TEST(MenuPanels, TheShopShowsTheCountsAndLetsOnlyAffordableItemsBeBought) {
  MenuGame game;
  SaveGameManager::Instance().PlayerData.HpBottles = 3;
  MenuPanels& p = game.panels();
  p.OpenShopPanel();
  EXPECT_TRUE(p.inShopPanelOpen);
  EXPECT_EQ(p.HPBottlesAmount->text, "3");
  EXPECT_EQ(p.ImmortalityAmount->text, "0");
  std::vector<product*> items;
  p.ShopPanel->GetComponentsInChildren(items, true);
  ASSERT_EQ(items.size(), 4u);
  for (product* item : items)
    EXPECT_EQ(item->GetComponent<Button>()->interactable, item->price <= 90) << item->price;
  SaveGameManager::Instance().PlayerData.FullCrystals = 150;
  p.UpdateProductsInteractable();
  for (product* item : items)
    EXPECT_EQ(item->GetComponent<Button>()->interactable, item->price <= 150) << item->price;
}

TEST(MenuPanels, ThePurchasePanelShowsOnePicture) {
  MenuGame game;
  MenuPanels& p = game.panels();
  p.OpenPurchasePanel(100, 1);
  EXPECT_TRUE(p.Crystal->activeSelf());
  EXPECT_EQ(p.Crystal->FindChild("Amount")->GetComponent<Text>()->text, "+100");
  EXPECT_FALSE(p.ExtraLife->activeSelf());
  p.OpenPurchasePanel(0, 8);
  EXPECT_FALSE(p.Crystal->activeSelf());
  EXPECT_TRUE(p.GetExp->activeSelf());
}

TEST(MenuPanels, TheAdventureOpensOnceStoryLevelOneIsCompleted) {
  MenuGame game;
  MenuPanels& p = game.panels();
  SaveGameManager::Instance().GameData.Levels = std::vector<std::optional<LevelData>>{test::Level(1, true)};
  p.UpdateModeButtons();
  EXPECT_TRUE(p.AdventureButton->interactable);
}

// The level-up panel stops the game under a dimmed cover; its close lets it run.
TEST(MenuPanels, PausingPanelsStopTheGameAndDimTheLevel) {
  MenuGame game;
  MenuPanels& p = game.panels();
  p.OpenLevelUpPanel();
  EXPECT_EQ(game.engine().time().timeScale, 0);
  EXPECT_TRUE(game.pause().isPaused);
  game.RunFor(0.3);
  EXPECT_FLOAT_EQ(game.Cover(), 0.75f);
  p.CloseLevelUpPanel();
  EXPECT_EQ(game.engine().time().timeScale, 1);
  EXPECT_FALSE(game.pause().isPaused);
  game.RunFor(0.3);
  EXPECT_EQ(game.Cover(), 0);
}

// A second navigator (the copy of the interface a level brings) leaves Current to the
// live one; once that one is destroyed, the next to wake takes over.
TEST(MenuPanels, ALiveNavigatorStaysCurrentAndADestroyedOneCountsAsAbsent) {
  test::TestEngine engine;
  GameObject& first = engine->CreateObject("First");
  MenuPanels& live = first.AddComponent<MenuPanels>();
  GameObject& second = engine->CreateObject("Second");
  second.AddComponent<MenuPanels>();
  EXPECT_EQ(MenuPanels::Current.get(), &live);
  engine->Destroy(&first);
  engine.Run(1);
  EXPECT_EQ(MenuPanels::Current.get(), nullptr);
  GameObject& third = engine->CreateObject("Third");
  MenuPanels& next = third.AddComponent<MenuPanels>();
  EXPECT_EQ(MenuPanels::Current.get(), &next);
}

// The first object of a name is kept across loads; a later one of that name is removed
// as it wakes, unless the kept one has been destroyed meanwhile.
TEST(DontDestroy, KeepsOneObjectPerNameAndForgetsDestroyedOnes) {
  test::TestEngine engine;
  GameObject& kept = engine->CreateObject("Keeper");
  kept.AddComponent<DontDestroy>();
  EXPECT_EQ(DontDestroy::Kept("Keeper"), &kept);
  EXPECT_EQ(kept.scene(), &engine->keptScene());
  GameObject& copy = engine->CreateObject("Keeper");
  copy.AddComponent<DontDestroy>();
  EXPECT_FALSE(copy.activeSelf()) << "asleep at once";
  engine.Run(1);
  int named = 0;
  engine->ForEachObject([&](GameObject& g) { named += g.name() == "Keeper"; });
  EXPECT_EQ(named, 1);
  engine->Destroy(&kept);
  engine.Run(1);
  EXPECT_EQ(DontDestroy::Kept("Keeper"), nullptr);
  GameObject& again = engine->CreateObject("Keeper");
  again.AddComponent<DontDestroy>();
  EXPECT_EQ(DontDestroy::Kept("Keeper"), &again);
}

}  // namespace
}  // namespace fennec
