#include "menus/pause.h"

#include <gtest/gtest.h>

#include "combat/bar_script.h"
#include "hero/fenech_stats.h"
#include "menus/exit_button.h"
#include "menus/menu_game.h"
#include "persistence/save_game_manager.h"
#include "platform/app/application.h"
#include "platform/ui/canvas.h"
#include "story/cover_image.h"
#include "story/video_object.h"

namespace fennec {
namespace {

using test::MenuGame;

bool CanvasOn(GameObject* object) { return object->GetComponent<Canvas>()->enabled(); }

// Escape in a level stops it under the dimmed cover with the pause menu (no mode
// buttons, the resume button selected); Escape on the finished menu resumes.
TEST(Pause, TheBackKeyPausesALevelAndResumesItFromThePauseMenu) {
  MenuGame game;
  game.EnterLevelOne();
  Pause& pause = game.pause();
  MenuPanels& panels = game.panels();
  EXPECT_FALSE(CanvasOn(panels.MainMenuPanel.get())) << "the menu went as the level came";
  EXPECT_TRUE(CanvasOn(pause.buttons.get()));
  GameObject* resume = game.Find("UI/Buttons/ResumeButton");
  EXPECT_FALSE(resume->activeSelf()) << "nothing to resume yet";
  game.Press("Escape");
  EXPECT_TRUE(pause.isPaused);
  EXPECT_TRUE(resume->activeSelf());
  EXPECT_EQ(game.engine().time().timeScale, 0);
  EXPECT_FALSE(pause.modes->activeSelf());
  EXPECT_TRUE(CanvasOn(panels.MainMenuPanel.get()));
  EXPECT_TRUE(panels.inMainMenu);
  game.Press("Escape");  // the menu still fades in
  EXPECT_TRUE(pause.isPaused);
  game.RunFor(0.3);
  EXPECT_FLOAT_EQ(game.Cover(), 0.75f);
  const double paused = game.engine().time().time;
  game.RunFor(1);
  EXPECT_EQ(game.engine().time().time, paused);
  game.Press("Escape");
  EXPECT_FALSE(pause.isPaused);
  EXPECT_FALSE(resume->activeSelf());
  EXPECT_EQ(game.engine().time().timeScale, 1);
  EXPECT_FALSE(CanvasOn(panels.MainMenuPanel.get()));
  game.RunFor(0.3);
  EXPECT_EQ(game.Cover(), 0);
}

// The start button on the pause menu resumes the level, in the adventure as in the
// story, with the game running again.
TEST(Pause, TheStartButtonResumesInEitherMode) {
  for (GameType mode : {GameType::HISTORY, GameType::ADVENTURE}) {
    MenuGame game;
    game.EnterLevelOne();
    SaveGameManager::Instance().CurrentGameType = mode;
    game.Press("Escape");
    game.RunFor(0.3);
    game.options().StartButtonClicked();
    EXPECT_FALSE(game.pause().isPaused);
    EXPECT_EQ(game.engine().time().timeScale, 1);
    EXPECT_FALSE(CanvasOn(game.panels().MainMenuPanel.get()));
    EXPECT_EQ(game.SceneName(), "1") << "no load";
  }
}

// A pause asked for while the cover darkens for a scene change would take that fade
// over, and the load behind it would never start: nothing pauses or closes then.
TEST(Pause, NothingPausesWhileASceneLoads) {
  MenuGame game;
  game.EnterLevelOne();
  game.options().RestartLevelButtonClicked(1);
  game.RunFor(0.3);
  game.Press("Escape");
  EXPECT_FALSE(game.pause().isPaused);
  ASSERT_GE(game.RunUntil([&] { return !game.options().isLoadingScene; }, 300), 0);
  EXPECT_EQ(game.SceneName(), "1");
  game.RunFor(1.1);
  EXPECT_EQ(game.Cover(), 0);
  EXPECT_EQ(game.engine().time().timeScale, 1);
}

TEST(Pause, NoPauseDuringAVideoOrOutsideALevel) {
  MenuGame game;
  game.Press("Escape");
  EXPECT_FALSE(game.pause().isPaused) << "in the main menu";
  game.EnterLevelOne();
  VideoObject::IsPlaying = true;
  game.Press("Escape");
  VideoObject::IsPlaying = false;
  EXPECT_FALSE(game.pause().isPaused);
}

// Sent to the background during a level, the game comes back paused.
TEST(Pause, GoingToTheBackgroundPausesTheLevel) {
  MenuGame game;
  game.EnterLevelOne();
  Application& app = *game.engine().system<Application>();
  app.MoveToBackground();
  game.Run(1);
  app.ReturnFromBackground();
  game.RunFor(0.5);
  EXPECT_TRUE(game.pause().isPaused);
  EXPECT_EQ(game.engine().time().timeScale, 0);
}

// Loaded from the menu, the level's own interface stays as its HUD while the kept
// interface does the rest: one navigator, one pause, one cover.
TEST(Pause, ALevelLoadedFromTheMenuLeavesTheMenusToTheKeptInterface) {
  MenuGame game;
  GameObject* kept = game.Find("UI");
  game.EnterLevelOne();
  EXPECT_EQ(&MenuPanels::Current->gameObject(), kept);
  EXPECT_EQ(&Pause::Current->gameObject(), kept);
  EXPECT_EQ(CoverImage::Current->gameObject().parent(), kept);
  int interfaces = 0;
  game.engine().ForEachObject(
      [&](GameObject& g) { interfaces += g.name() == "UI" && g.parent() == nullptr; });
  EXPECT_EQ(interfaces, 2) << "the kept one and the level's HUD";
  const auto* hero = game.engine().FindObjectOfType<FenechStats>();
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(hero->health.bar.get(), nullptr) << "the hero's bars are the level's own";
  EXPECT_EQ(hero->health.bar->gameObject().scene(), game.engine().scenes().activeScene());
}

// Run on its own, the level's own interface is the navigator.
TEST(Pause, ALevelRunAloneUsesItsOwnInterface) {
  test::TestEngine engine;
  SaveGameManager::ResetForTesting();
  ASSERT_TRUE(engine->scenes().LoadSceneNow("HeroLab"));
  engine.Run(2);
  ASSERT_NE(MenuPanels::Current.get(), nullptr);
  EXPECT_EQ(MenuPanels::Current->gameObject().scene(), engine->scenes().activeScene());
  ASSERT_NE(CoverImage::Current.get(), nullptr);
  EXPECT_EQ(CoverImage::Current->gameObject().scene(), engine->scenes().activeScene());
  SaveGameManager::ResetForTesting();
}

// The exit button leaves a level for the main menu, where one interface is left and
// the main menu is current again; there, it quits.
TEST(ExitButton, LeavesALevelForTheMenuAndQuitsFromTheMenu) {
  MenuGame game;
  GameObject* kept = game.Find("UI");
  game.EnterLevelOne();
  game.Press("Escape");
  game.RunFor(0.3);
  auto* exit = game.Find("UI/Panels/MainMenuPanel/ExitButton")->GetComponent<ExitButton>();
  exit->ExitClicked();
  EXPECT_TRUE(game.options().isLoadingScene);
  ASSERT_GE(game.RunUntil([&] { return game.SceneName() == "MainMenu"; }, 200), 0);
  game.RunFor(1.2);
  EXPECT_FALSE(game.options().inGame);
  EXPECT_FALSE(game.pause().isPaused);
  EXPECT_EQ(game.engine().time().timeScale, 1);
  EXPECT_EQ(game.Cover(), 0);
  EXPECT_EQ(game.Find("UI"), kept);
  int interfaces = 0;
  game.engine().ForEachObject([&](GameObject& g) { interfaces += g.name() == "UI"; });
  EXPECT_EQ(interfaces, 1);
  EXPECT_EQ(game.panels().CurrentPanel.get(), game.panels().MainMenuPanel.get());
  EXPECT_TRUE(game.pause().modes->activeInHierarchy());
  EXPECT_FALSE(game.engine().quitRequested());
  game.Find("UI/Panels/MainMenuPanel/ExitButton")->GetComponent<ExitButton>()->ExitClicked();
  EXPECT_TRUE(game.engine().quitRequested()) << "on the desktop too";
}

}  // namespace
}  // namespace fennec
