#include "flow/level_results_panel.h"

#include <gtest/gtest.h>

#include "flow/end_of_level.h"
#include "flow/level_goals.h"
#include "menus/menu_game.h"
#include "persistence/save_game_manager.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/ui/text.h"
#include "shared/find_in_children.h"

namespace fennec {
namespace {

// Story level 1 (the hero's lab) from the main menu, given a ledger and an end the hero
// is made to enter; the kept interface's results panel does the rest.
class LevelResults : public ::testing::Test {
 protected:
  // `completedBefore`: the level's record is given that many completions first.
  void EndLevel(int32_t levelNumber, int32_t completedBefore = 0) {
    game.EnterLevelOne();
    SaveGameManager& save = SaveGameManager::Instance();
    save.CurrentLevelNumber = levelNumber;
    if (completedBefore > 0) {
      LevelData* record = save.CurrentLevel();
      ASSERT_NE(record, nullptr);
      record->NumberOfCompletedAttempts = completedBefore;
    }
    auto& goals = game.engine().CreateObject("Goals").AddComponent<LevelGoals>();
    goals.EnemiesToKill = 4;
    GameObject& end = game.engine().CreateObject("End");
    end.AddComponent<BoxCollider2D>().isTrigger = true;
    end_ = &end.AddComponent<EndOfLevel>();
    game.Run(1);
    goals.KilledEnemies = 3;  // after its start, which carries on from the saved record
    GameObject* hero = game.Find("Hero");
    ASSERT_NE(hero, nullptr);
    end_->OnTriggerEnter2D(*hero->GetComponentInChildren<Collider2D>());
    ASSERT_TRUE(end_->isVisited);
    game.RunFor(2.6);  // the fade, the panel's wait and the count
  }
  GameObject* Panel() { return game.panels().LevelResultsPanel.get(); }
  LevelResultsPanel& Buttons() { return *Panel()->GetComponent<LevelResultsPanel>(); }

  test::MenuGame game;
  EndOfLevel* end_ = nullptr;
};

TEST_F(LevelResults, ContinueLeavesTheResultsForTheMainMenuAndAnnouncesTheCup) {
  EndLevel(1);
  ASSERT_TRUE(Panel()->activeSelf());
  EXPECT_EQ(game.panels().CurrentPanel.get(), Panel());
  EXPECT_EQ(FindInChildren(Panel(), "EnemiesKilled")->GetComponent<Text>()->text, "3 - 4");
  EXPECT_EQ(FindInChildren(Panel(), "ButtonContinueFinal")->transform().localScale().x, 0);
  Buttons().ContinueClicked();
  EXPECT_TRUE(game.options().isLoadingScene) << "back to the menus";
  ASSERT_GE(game.RunUntil([&] { return game.SceneName() == "MainMenu" && !game.options().isLoadingScene; }),
            0);
  game.RunFor(0.5);
  EXPECT_FALSE(Panel()->activeSelf());
  EXPECT_TRUE(game.panels().MainMenuPanel->activeSelf());
  // The first completion wins the bronze cup, announced over the menu.
  GameObject* message = game.panels().CupMessagePanel.get();
  EXPECT_EQ(game.panels().CurrentPanel.get(), message);
  EXPECT_TRUE(message->activeSelf());
  EXPECT_EQ(Buttons().resCount, 1) << "the first completion, just saved";
}

TEST_F(LevelResults, TheLastLevelGoesOnToTheCredits) {
  EndLevel(SaveGameManager::LAST_LEVEL_NUMBER);
  ASSERT_TRUE(Panel()->activeSelf());
  EXPECT_EQ(FindInChildren(Panel(), "ButtonContinue")->transform().localScale().x, 0);
  EXPECT_FALSE(game.options().isLoadingScene);
  Buttons().ContinueFinalClicked();
  EXPECT_TRUE(game.options().isLoadingScene) << "the change to the credits has begun";
  EXPECT_FALSE(Panel()->activeSelf());
}

// The fourth completion wins nothing: Continue leaves the main menu current.
TEST_F(LevelResults, AFourthCompletionAnnouncesNoCup) {
  EndLevel(1, 3);
  Buttons().ContinueClicked();
  EXPECT_TRUE(game.options().isLoadingScene) << "back to the menus";
  ASSERT_GE(game.RunUntil([&] { return game.SceneName() == "MainMenu" && !game.options().isLoadingScene; }),
            0);
  game.RunFor(0.5);
  EXPECT_EQ(Buttons().resCount, 4);
  EXPECT_FALSE(game.panels().CupMessagePanel->activeSelf());
  EXPECT_EQ(game.panels().CurrentPanel.get(), game.panels().MainMenuPanel.get());
}

}  // namespace
}  // namespace fennec
