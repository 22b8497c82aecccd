#include "menus/start_options.h"

#include <gtest/gtest.h>

#include "menus/menu_game.h"
#include "menus/play_music.h"
#include "persistence/save_game_manager.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "story/video_object.h"

namespace fennec {
namespace {

using test::MenuGame;

void CompleteStoryLevels(int count) {
  auto& levels = SaveGameManager::Instance().GameData.Levels.emplace();
  for (int i = 1; i <= count; ++i) levels.push_back(test::Level(i, true));
}

// The very first start plays the intro behind the black cover, and its end loads
// story level 1; the music fades out on the way and the level's track starts.
TEST(StartOptions, TheFirstStartPlaysTheIntroAndThenLoadsLevelOne) {
  MenuGame game;
  StartOptions& o = game.options();
  o.StartButtonClicked();
  EXPECT_TRUE(o.isLoadingScene);
  EXPECT_FALSE(game.panels().CrystalsCont->activeSelf());
  VideoObject* intro = o.introVideo.get();
  ASSERT_NE(intro, nullptr);
  ASSERT_GE(game.RunUntil([&] { return intro->isPlaying(); }), 55) << "after the second of the cover fade";
  EXPECT_EQ(game.Cover(), 1);
  AudioMixer* mixer = game.Find("StartOptions")->GetComponent<AudioMixer>();
  EXPECT_EQ(mixer->snapshot(), "VolumeDown");
  game.Press("Escape");  // skips the video
  ASSERT_GE(game.RunUntil([&] { return game.SceneName() == "1" && o.inGame; }, 200), 0);
  EXPECT_FALSE(o.isLoadingScene);
  EXPECT_EQ(SaveGameManager::Instance().CurrentLevelNumber, 1);
  EXPECT_EQ(game.Find("StartOptions")->GetComponent<AudioSource>()->clip.name, "LabMusic")
      << "the track of the build list's second scene";
  EXPECT_EQ(mixer->snapshot(), "VolumeUp");
  game.RunFor(1.1);
  EXPECT_EQ(game.Cover(), 0);
}

// With story level 1 on record the start goes straight to the furthest open level.
TEST(StartOptions, AfterTheFirstPlayTheStartLoadsTheFurthestOpenLevel) {
  MenuGame game;
  CompleteStoryLevels(3);
  StartOptions& o = game.options();
  o.StartButtonClicked();
  EXPECT_EQ(o.sceneToStart, 4);
  ASSERT_GE(game.RunUntil([&] { return game.SceneName() == "4"; }, 200), 0);
  EXPECT_FALSE(o.introVideo.get() != nullptr && o.introVideo->isPlaying());
}

TEST(StartOptions, ALevelButtonIsBroughtIntoTheOpenLevels) {
  struct Case {
    int completed, asked, loads;
  };
  for (const Case c : {Case{3, 7, 4}, Case{3, 0, 1}, Case{3, -5, 1}, Case{0, 2, 1}, Case{9, 10, 10}}) {
    MenuGame game;
    CompleteStoryLevels(c.completed);
    game.options().LevelButtonClicked(c.asked);
    EXPECT_EQ(game.options().sceneToStart, c.loads) << c.asked;
  }
}

// A restart clears the level's run state on disk and keeps its scores.
TEST(StartOptions, ARestartClearsTheRunStateAndKeepsTheScores) {
  MenuGame game;
  SaveGameManager& saves = SaveGameManager::Instance();
  CompleteStoryLevels(2);
  LevelData& level = *(*saves.GameData.Levels)[1];
  level.CheckPoints = {{3, 5}};
  level.LeverArms = {{7}};
  level.SaveDestroyedObjects = {{12}};
  level.SavedStones = {{SavedStone{.Id = 4, .X = 5, .Y = 2, .Z = 0}}};
  level.SavedEnigma = SavedEnigma{};
  level.KilledEnemies = 9;
  level.PercentOfChests = 0.5f;
  game.options().RestartLevelButtonClicked(2);
  EXPECT_EQ(game.options().sceneToStart, 2);
  SaveGameManager::ResetForTesting();
  const LevelData& read = *(*SaveGameManager::Instance().GameData.Levels)[1];
  EXPECT_EQ(read.CheckPoints, std::vector<int32_t>{});
  EXPECT_EQ(read.LeverArms, std::vector<int32_t>{});
  EXPECT_EQ(read.SaveDestroyedObjects, std::vector<int32_t>{});
  ASSERT_TRUE(read.SavedStones.has_value());
  EXPECT_TRUE(read.SavedStones->empty());
  EXPECT_FALSE(read.SavedEnigma.has_value());
  EXPECT_EQ(read.KilledEnemies, 9);
  EXPECT_EQ(read.PercentOfChests, 0.5f);
  EXPECT_TRUE(read.IsCompleted);
}

// The loading panel reads the load's progress over 0.9 as a whole percentage, a
// frame at a time, and closes when the scene is in place.
TEST(StartOptions, TheLoadingPanelCountsTheProgressUp) {
  MenuGame game;
  CompleteStoryLevels(1);
  StartOptions& o = game.options();
  o.LevelButtonClicked(1);
  GameObject* panel = game.panels().LoadingPanel.get();
  ASSERT_GE(game.RunUntil([&] { return panel->activeSelf(); }, 100), 0);
  Text* text = game.Find("UI/Panels/LoadingPanel/Progress")->GetComponent<Text>();
  std::vector<std::string> shown;
  while (panel->activeSelf() && shown.size() < 10) {
    shown.push_back(text->text);
    game.Run(1);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"0%", "33%", "66%", "100%"}));
  EXPECT_EQ(game.SceneName(), "1");
  EXPECT_EQ(game.panels().OpenedPanelsCount, 0);
}

// While a scene change is under way every other request is ignored.
TEST(StartOptions, ASecondRequestDuringALoadIsIgnored) {
  MenuGame game;
  CompleteStoryLevels(3);
  StartOptions& o = game.options();
  o.LevelButtonClicked(4);
  game.Run(10);
  o.LevelButtonClicked(1);
  o.RestartLevelButtonClicked(1);
  o.OpenTitriScene();
  EXPECT_EQ(o.sceneToStart, 4) << "nor does it change what loads";
  ASSERT_GE(game.RunUntil([&] { return !o.isLoadingScene; }, 300), 0);
  EXPECT_EQ(game.SceneName(), "4") << "but the load under way is the one that happens";
}

// A scene that cannot load ends the change where it began: the loading panel goes,
// the cover clears, the menu is back, and the next request works.
TEST(StartOptions, AFailedLoadClearsTheCoverAndGivesTheMenuBack) {
  // Level 5's file is no scene, level 6 has no file, level 7 is not in the build list.
  for (const int level : {5, 6, 7}) {
    MenuGame game;
    CompleteStoryLevels(7);
    StartOptions& o = game.options();
    o.LevelButtonClicked(level);
    ASSERT_GE(game.RunUntil([&] { return !o.isLoadingScene; }, 300), 0) << level;
    EXPECT_EQ(game.SceneName(), "MainMenu") << level;
    EXPECT_FALSE(o.inGame) << level;
    EXPECT_FALSE(game.panels().LoadingPanel->activeSelf()) << level;
    game.RunFor(1.1);
    EXPECT_EQ(game.Cover(), 0) << level;
    EXPECT_TRUE(game.panels().MainMenuPanel->GetComponent<Canvas>()->enabled()) << level;
    o.LevelButtonClicked(4);
    EXPECT_TRUE(o.isLoadingScene) << level << ": requests work again";
  }
}

// The boss track comes in once the music has faded out, and each switch acts only when
// it changes the track.
TEST(StartOptions, TheMusicSwitchesToTheBossTrackAndBackAfterAFade) {
  MenuGame game;
  StartOptions& o = game.options();
  GameObject* holder = game.Find("StartOptions");
  AudioSource* source = holder->GetComponent<AudioSource>();
  AudioMixer* mixer = holder->GetComponent<AudioMixer>();
  EXPECT_EQ(source->clip.name, "MainMenuMusic");
  EXPECT_EQ(mixer->snapshot(), "VolumeUp");
  o.PlayBackgroundMusic();
  EXPECT_EQ(mixer->snapshot(), "VolumeUp") << "already the background track";
  o.PlayBossMusic();
  EXPECT_TRUE(o.isBossMusic);
  EXPECT_EQ(mixer->snapshot(), "VolumeDown");
  game.RunFor(0.9);
  EXPECT_EQ(source->clip.name, "MainMenuMusic");
  game.RunFor(0.2);
  EXPECT_EQ(source->clip.name, "BossMusic");
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(mixer->snapshot(), "VolumeUp");
  o.PlayBossMusic();
  EXPECT_EQ(mixer->snapshot(), "VolumeUp") << "already the boss track";
  o.PlayBackgroundMusic();
  game.RunFor(1.1);
  EXPECT_FALSE(o.isBossMusic);
  EXPECT_EQ(source->clip.name, "MainMenuMusic") << "the main menu's, first in the build list";
}

// While a scene change is under way the back key presses nothing either.
TEST(StartOptions, TheBackKeyDoesNothingWhileASceneLoads) {
  MenuGame game;
  MenuPanels& p = game.panels();
  p.OpenShopPanel();
  game.RunFor(0.3);
  ASSERT_EQ(p.CurrentPanel.get(), p.ShopPanel.get());
  game.options().LoadSelectedScene();
  game.RunFor(0.3);
  game.Press("Escape");
  EXPECT_TRUE(p.ShopPanel->activeSelf()) << "its close button was not pressed";
  EXPECT_FALSE(p.MainMenuPanel->GetComponent<Canvas>()->enabled());
}

}  // namespace
}  // namespace fennec
