#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/fennec_run.h"
#include "support/menu_content.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// The main menu driven and watched from outside through `fennec sim`, on the menus'
// test build list ("MainMenu", HeroLab as "1", a one-object "4", ...).
class MenusSim : public ::testing::Test {
 protected:
  MenusSim() { test::WriteMenuContent(content_.path()); }

  std::string Data() const { return (dir_.path() / "data").string(); }
  // Writes a save file from its JSON form into the data folder.
  void WriteSave(const std::string& file, const std::string& json) {
    test::WriteText(dir_.path(), "save.json", json);
    test::WriteText(dir_.path(), "data/.keep", "");
    const test::FennecRun r =
        test::RunFennec("save write " + (dir_.path() / "save.json").string() + " " + Data() + "/" + file);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  }
  std::vector<nlohmann::json> Sim(const std::string& timeline, int frames,
                                  const std::vector<std::string>& watches, const std::string& extra = "") {
    test::WriteText(dir_.path(), "input.txt", timeline);
    std::string args = "--content " + content_.path().string() + " --data-dir " + Data() +
                       " sim --scene MainMenu --every 1 --frames " + std::to_string(frames) + " --input " +
                       (dir_.path() / "input.txt").string() + " " + extra;
    for (const std::string& w : watches) args += " --watch '" + w + "'";
    const test::FennecRun r = test::RunFennec(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    err_ = r.err;
    std::vector<nlohmann::json> lines = test::JsonLines(r.out);
    EXPECT_EQ(lines.size(), static_cast<size_t>(frames));
    for (auto& line : lines) line = line["values"];
    return lines;
  }

  test::TempDir content_, dir_;
  std::string err_;
};

constexpr const char* kCover = "UI/Covers/Plain:Image.color.3";
constexpr const char* kLoading = "StartOptions:StartOptions.isLoadingScene";

// Frames of 0.025 s: the settings fade in by 0.1 a frame, 0.5 half-way, and are
// current once at 1.
TEST_F(MenusSim, APanelFadesInLinearlyAndIsCurrentWhenItsFadeIsDone) {
  const std::string alpha = "UI/Panels/SettingsPanel:CanvasGroup.alpha",
                    current = "UI:MenuPanels.CurrentPanel";
  const auto v = Sim("10 call UI:MenuPanels.CloseMainMenuPanel\n10 call UI:MenuPanels.OpenSettingsPanel\n",
                     22, {alpha, current}, "--dt 0.025");
  EXPECT_EQ(v[9][alpha], 0);
  for (int f = 10; f < 19; ++f) {
    EXPECT_NEAR(v[f][alpha].get<double>(), 0.1 * (f - 9), 1e-6) << f;
    EXPECT_EQ(v[f][current], nullptr) << f;
  }
  EXPECT_NEAR(v[14][alpha].get<double>(), 0.5, 1e-6) << "half-way";
  EXPECT_EQ(v[19][alpha], 1);
  EXPECT_EQ(v[19][current], "UI/Panels/SettingsPanel");
}

// In story level 1 loaded from the menu, Escape stops the game clock while the cover
// dims to 0.75 in 0.25 s of real time; Escape on the finished pause menu resumes, the
// clock runs and the cover clears.
TEST_F(MenusSim, PauseFreezesTheClockWhileTheCoverDimsAndResumeGivesBothBack) {
  const auto v =
      Sim("1 call StartOptions:StartOptions.LoadSelectedScene\n150 key.down Escape\n151 key.up Escape\n"
          "200 key.down Escape\n201 key.up Escape\n",
          240, {"Time:time", "Time:timeScale", kCover, "UI:Pause.isPaused"});
  EXPECT_EQ(v[149][kCover], 0);
  EXPECT_EQ(v[150]["UI:Pause.isPaused"], true);
  for (int f = 151; f < 165; ++f) EXPECT_NEAR(v[f][kCover].get<double>(), 0.05 * (f - 150), 1e-5) << f;
  for (int f = 165; f < 200; ++f) EXPECT_EQ(v[f][kCover], 0.75) << f;
  for (int f = 150; f < 200; ++f) EXPECT_EQ(v[f]["Time:time"], v[150]["Time:time"]) << f;
  EXPECT_EQ(v[200]["UI:Pause.isPaused"], false);
  EXPECT_EQ(v[200]["Time:timeScale"], 1);
  EXPECT_GT(v[201]["Time:time"].get<double>(), v[200]["Time:time"].get<double>());
  for (int f = 215; f < 240; ++f) EXPECT_EQ(v[f][kCover], 0) << f;
}

// Three story levels completed: a level button for 7 starts 4, the highest open one.
TEST_F(MenusSim, ALevelButtonBeyondTheOpenLevelsStartsTheHighestOpenOne) {
  WriteSave("GameData.db", R"({"class": "GameData", "fields": {"Levels": [
      {"class": "LevelData", "fields": {"LevelNumber": 1, "IsCompleted": true}},
      {"class": "LevelData", "fields": {"LevelNumber": 2, "IsCompleted": true}},
      {"class": "LevelData", "fields": {"LevelNumber": 3, "IsCompleted": true}}], "AdventureLevels": []}})");
  const auto v = Sim("1 call StartOptions:StartOptions.LevelButtonClicked(7)\n", 70,
                     {"StartOptions:StartOptions.sceneToStart", "Level4:GameObject.active"});
  EXPECT_EQ(v[1]["StartOptions:StartOptions.sceneToStart"], 4);
  EXPECT_EQ(v[60]["Level4:GameObject.active"], nullptr);
  EXPECT_EQ(v[69]["Level4:GameObject.active"], true);
}

// After the second of the cover fade, the loading text reads the load's progress over
// 0.9 on four frames, and the panel closes as the scene is in place.
TEST_F(MenusSim, TheLoadingTextCountsZeroThirtyThreeSixtySixAHundred) {
  const std::string text = "UI/Panels/LoadingPanel/Progress:Text.text",
                    shown = "UI/Panels/LoadingPanel:GameObject.active";
  const auto v = Sim("1 call StartOptions:StartOptions.LoadSelectedScene\n", 68, {text, shown});
  std::vector<std::string> read;
  for (const auto& line : v) {
    if (line[shown] == true) read.push_back(line[text]);
  }
  EXPECT_EQ(read, (std::vector<std::string>{"0%", "33%", "66%", "100%"}));
  EXPECT_EQ(v[67][shown], false);
}

// A restart clears the level's run state on disk (checkpoints, levers, destroyed
// objects, stones, the Enigma fight) and keeps its scores.
TEST_F(MenusSim, ARestartClearsTheRunStateOnDiskAndKeepsTheScores) {
  WriteSave("GameData.db", R"({"class": "GameData", "fields": {"Levels": [
      {"class": "LevelData", "fields": {"LevelNumber": 1, "IsCompleted": true, "NumberOfCompletedAttempts": 2,
        "CheckPoints": [3, 5], "SaveDestroyedObjects": [12, 14], "LeverArms": [7],
        "SavedStones": [{"class": "SavedStone", "fields": {"Id": 4, "X": 5, "Y": 2, "Z": 0}}],
        "SavedEnigma": {"class": "SavedEnigma", "fields": {"RelocationPoint": 2, "Health1": true}},
        "EnemiesToKill": 20, "KilledEnemies": 9, "OpenedChests": [31], "PickedCrystals": 6,
        "PercentOfChests": 0.5}}], "AdventureLevels": []}})");
  Sim("1 call StartOptions:StartOptions.RestartLevelButtonClicked(1)\n", 5, {kLoading});
  const test::FennecRun dump = test::RunFennec("save dump " + Data() + "/GameData.db");
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  const nlohmann::json level = nlohmann::json::parse(dump.out)["fields"]["Levels"][0]["fields"];
  for (const char* list : {"CheckPoints", "SaveDestroyedObjects", "LeverArms", "SavedStones"})
    EXPECT_EQ(level[list], nlohmann::json::array()) << list;
  EXPECT_EQ(level["SavedEnigma"], nullptr);
  EXPECT_EQ(level["KilledEnemies"], 9);
  EXPECT_EQ(level["PickedCrystals"], 6);
  EXPECT_EQ(level["OpenedChests"], nlohmann::json::array({31}));
  EXPECT_EQ(level["PercentOfChests"], 0.5);
  EXPECT_EQ(level["NumberOfCompletedAttempts"], 2);
  EXPECT_EQ(level["IsCompleted"], true);
}

// Escape pressed in the level while the cover darkens for a restart changes nothing:
// the restart loads and the cover clears.
TEST_F(MenusSim, ALoadSurvivesAnEscapeDuringItsCoverFade) {
  const auto v =
      Sim("1 call StartOptions:StartOptions.LoadSelectedScene\n150 call "
          "StartOptions:StartOptions.RestartLevelButtonClicked(1)\n"
          "170 key.down Escape\n171 key.up Escape\n",
          330, {kLoading, kCover, "UI:Pause.isPaused", "Time:timeScale"});
  EXPECT_EQ(v[150][kLoading], true);
  for (int f = 170; f < 330; ++f) EXPECT_EQ(v[f]["UI:Pause.isPaused"], false) << f;
  EXPECT_EQ(v[210][kCover], 1);
  EXPECT_EQ(v[240][kLoading], false);
  EXPECT_EQ(v[329][kCover], 0);
  EXPECT_EQ(v[329]["Time:timeScale"], 1);
}

// A scene that is not in the build list: the error log says so, and the cover clears.
TEST_F(MenusSim, ALoadOfAMissingSceneEndsWithTheCoverClear) {
  const auto v =
      Sim("1 call StartOptions:StartOptions.AdventureLevelSelected(1, 9)\n"
          "1 call StartOptions:StartOptions.AdventureComplexitySelected(1)\n",
          130,
          {kLoading, kCover, "UI/Panels/LoadingPanel:GameObject.active",
           "UI/Panels/MainMenuPanel:Canvas.enabled"});
  EXPECT_NE(err_.find("scene '9' could not be loaded; staying in 'MainMenu'"), std::string::npos) << err_;
  EXPECT_EQ(v[30][kLoading], true);
  EXPECT_EQ(v[90][kLoading], false);
  EXPECT_EQ(v[129][kCover], 0);
  EXPECT_EQ(v[129]["UI/Panels/LoadingPanel:GameObject.active"], false);
  EXPECT_EQ(v[129]["UI/Panels/MainMenuPanel:Canvas.enabled"], true);
}

// A tap on the crystal counter (top right, at 1130 40 on the 1280 x 720 screen) once
// the menu takes taps closes the main menu and opens the shop; a second tap with the
// shop current changes nothing.
TEST_F(MenusSim, ATapOnTheCrystalCounterOpensTheShop) {
  const std::string shop = "UI/Panels/ShopPanel:GameObject.active", current = "UI:MenuPanels.CurrentPanel",
                    count = "UI:MenuPanels.OpenedPanelsCount";
  const auto v = Sim(
      "40 touch.begin 0 1130 40\n40 touch.end 0 1130 40\n80 touch.begin 0 1130 40\n80 touch.end 0 1130 40\n",
      100, {shop, current, count});
  EXPECT_EQ(v[39][shop], false);
  EXPECT_EQ(v[39][current], "UI/Panels/MainMenuPanel");
  EXPECT_EQ(v[40][shop], true);
  EXPECT_EQ(v[40][current], nullptr) << "the menu closed, the shop fading in";
  EXPECT_EQ(v[79][current], "UI/Panels/ShopPanel");
  EXPECT_EQ(v[99][current], "UI/Panels/ShopPanel") << "an opening again would clear it for its fade";
  EXPECT_EQ(v[99][count], v[79][count]);
}

}  // namespace
}  // namespace fennec
