#include "menus/crystal_cont.h"

#include <gtest/gtest.h>

#include <string>

#include "menus/menu_game.h"
#include "menus/menu_panels.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"

namespace fennec {
namespace {

using test::MenuGame;

// On screen: active with its canvas on (the main menu closes by its canvas alone).
bool Shown(GameObject* panel) { return panel->activeSelf() && panel->GetComponent<Canvas>()->enabled(); }

// Opens `panel` alone (after closing the main menu) and waits for it to be current.
void MakeCurrent(MenuGame& game, void (MenuPanels::*open)()) {
  MenuPanels& p = game.panels();
  p.CloseMainMenuPanel();
  (p.*open)();
  game.RunFor(0.3);
}

struct Tap {
  const char* what;
  void (MenuPanels::*open)();  // none: the main menu, current from the start
  Ref<GameObject> MenuPanels::*panel;
};

// A tap on the counter closes the panel that is current and opens the shop, which is
// current once its fade is done; the closed panel is off the screen at once.
TEST(CrystalCont, ClosesTheCurrentPanelAndOpensTheShop) {
  const Tap cases[] = {
      {"main menu", nullptr, &MenuPanels::MainMenuPanel},
      {"levels list", &MenuPanels::OpenLevelsListPanel, &MenuPanels::LevelsListPanel},
      {"settings", &MenuPanels::OpenSettingsPanel, &MenuPanels::SettingsPanel},
      {"level up", &MenuPanels::OpenLevelUpPanel, &MenuPanels::LevelUpPanel},
      {"reset skills", &MenuPanels::OpenResetSkillsPanel, &MenuPanels::ResetSkillsPanel},
      {"level saved", &MenuPanels::OpenLevelSavedPanel, &MenuPanels::LevelSavedPanel},
      {"adventure", &MenuPanels::OpenAdventurePanel, &MenuPanels::AdventurePanel},
  };
  for (const Tap& c : cases) {
    MenuGame game;
    MenuPanels& p = game.panels();
    if (c.open != nullptr) MakeCurrent(game, c.open);
    GameObject* before = (p.*c.panel).get();
    ASSERT_EQ(p.CurrentPanel.get(), before) << c.what;
    CrystalCont& counter = p.gameObject().AddComponent<CrystalCont>();
    counter.OnClick();
    EXPECT_FALSE(Shown(before)) << c.what;
    EXPECT_TRUE(Shown(p.ShopPanel.get())) << c.what;
    game.RunFor(0.3);
    EXPECT_EQ(p.CurrentPanel.get(), p.ShopPanel.get()) << c.what;
  }
}

// With the shop current a tap does nothing: no second opening, no fade again.
TEST(CrystalCont, DoesNothingWhileTheShopIsCurrent) {
  MenuGame game;
  MenuPanels& p = game.panels();
  MakeCurrent(game, &MenuPanels::OpenShopPanel);
  ASSERT_EQ(p.CurrentPanel.get(), p.ShopPanel.get());
  const int opened = p.OpenedPanelsCount;
  CrystalCont& counter = p.gameObject().AddComponent<CrystalCont>();
  counter.OnClick();
  EXPECT_EQ(p.OpenedPanelsCount, opened);
  EXPECT_EQ(p.CurrentPanel.get(), p.ShopPanel.get()) << "a new opening would clear the current panel";
}

// A panel the counter does not close (the controls) stays open under the shop.
TEST(CrystalCont, LeavesAnUnlistedPanelOpen) {
  MenuGame game;
  MenuPanels& p = game.panels();
  MakeCurrent(game, &MenuPanels::OpenControlsPanel);
  ASSERT_EQ(p.CurrentPanel.get(), p.ControlsPanel.get());
  CrystalCont& counter = p.gameObject().AddComponent<CrystalCont>();
  counter.OnClick();
  EXPECT_TRUE(Shown(p.ControlsPanel.get()));
  game.RunFor(0.3);
  EXPECT_EQ(p.CurrentPanel.get(), p.ShopPanel.get());
}

}  // namespace
}  // namespace fennec
