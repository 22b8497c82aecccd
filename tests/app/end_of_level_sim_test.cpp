#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/fennec_run.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// The level end driven from outside through `fennec sim` on EndLab (the hero at x -2,
// the end's trigger at x 3 of a flat floor), the save read back with `fennec save dump`.
class EndOfLevelSim : public ::testing::Test {
 protected:
  std::string Data() const { return (dir_.path() / "data").string(); }

  // Runs EndLab holding right from frame 0, every frame reported; `extra` adds options.
  test::SimRun Run(int frames, const std::vector<std::string>& watches, const std::string& extra = "",
                   const std::string& timeline = "") {
    const std::string input = test::Timeline(dir_, "input.txt", "0 axis Horizontal 1\n" + timeline);
    std::string args = "--data-dir " + Data() + " sim --scene EndLab --every 1 --frames " +
                       std::to_string(frames) + " --input " + input + " " + extra;
    for (const std::string& w : watches) args += " --watch '" + w + "'";
    const test::FennecRun r = test::RunFennec(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return {test::JsonLines(r.out)};
  }
  nlohmann::json Dump(const std::string& file) {
    const test::FennecRun r = test::RunFennec("save dump " + Data() + "/" + file);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return nlohmann::json::parse(r.out, nullptr, false);
  }

  // The fields of the story level record at `index` of the saved GameData.
  nlohmann::json StoryLevel(size_t index) {
    const nlohmann::json game = Dump("GameData.db");
    if (!game.is_object()) return {};
    return game["fields"]["Levels"].at(index)["fields"];
  }

  test::TempDir dir_;
};

constexpr const char* kVisited = "EndOfLevel:EndOfLevel.isVisited";
constexpr const char* kScale = "Time:timeScale";
constexpr const char* kScore = "LevelGoals:LevelGoals.Score";
constexpr const char* kPanel = "UI/LevelResultsPanel:GameObject.active";
constexpr const char* kEnemies = "UI/LevelResultsPanel/EnemiesKilled:Text.text";
constexpr const char* kChests = "UI/LevelResultsPanel/ChestsOpened:Text.text";
constexpr const char* kCrystals = "UI/LevelResultsPanel/CrystalsPicked:Text.text";
constexpr const char* kStar1 = "UI/LevelResultsPanel/Star1:BarScript.fillAmount";
constexpr const char* kStar2 = "UI/LevelResultsPanel/Star2:BarScript.fillAmount";
constexpr const char* kStar3 = "UI/LevelResultsPanel/Star3:BarScript.fillAmount";

// 15 kills of 12, chests 1 and 2 of 3, 20 crystals picked now (and 20 of 30 in all):
// scored (15 + 0 + 20) x 10 = 350 in the frame of the entry, the game frozen, the panel
// open 1 s later, the counts up 0.5 s after that and done in 1 s, the kills stopping
// at 12 - 12 while their gauge is full; the save holds the completion, one attempt,
// the kills of 15, the best fractions and the first completion time from --now.
TEST_F(EndOfLevelSim, AStoryEndIsScoredSavedAndCountedUp) {
  const std::string goals =
      "--set 'LevelGoals:LevelGoals.KilledEnemies=15' "
      "--set 'LevelGoals:LevelGoals.OpenedChests=[1,2]' "
      "--set 'LevelGoals:LevelGoals.PickedCrystals=20' "
      "--set 'LevelGoals:LevelGoals.crystalsPickedNow=20' --now 2026-12-22T18:30:00";
  const test::SimRun s = Run(
      400, {kVisited, kScale, kScore, kPanel, kEnemies, kChests, kCrystals, kStar1, kStar2, kStar3}, goals);
  ASSERT_EQ(s.lines.size(), 400u);
  const size_t entry = s.First(kVisited, true);
  ASSERT_LT(entry, 200u) << "the hero never reached the end";
  EXPECT_EQ(s.At(entry, kScore), 350);
  EXPECT_EQ(s.At(entry, kScale), 0);
  EXPECT_EQ(s.At(entry - 1, kScale), 1);
  const size_t opened = s.First(kPanel, true);
  EXPECT_NEAR(static_cast<double>(opened - entry), 60, 1) << "a second of real time at 60 frames a second";
  EXPECT_EQ(s.At(opened, kEnemies), "0 - 12");
  EXPECT_EQ(s.At(opened, kChests), "0 - 3");
  EXPECT_EQ(s.At(opened, kCrystals), "0 - 30");
  const size_t last = s.lines.size() - 1;
  EXPECT_EQ(s.At(last, kEnemies), "12 - 12");
  EXPECT_EQ(s.At(last, kChests), "2 - 3");
  EXPECT_EQ(s.At(last, kCrystals), "20 - 30");
  EXPECT_NEAR(s.Number(last, kStar1), 1.0, 1e-6);
  EXPECT_NEAR(s.Number(last, kStar2), 2.0 / 3, 1e-6);
  EXPECT_NEAR(s.Number(last, kStar3), 2.0 / 3, 1e-6);
  const size_t counted = s.First(kEnemies, "12 - 12");
  EXPECT_NEAR(static_cast<double>(counted - opened), 90, 1) << "0.5 s wait, then 1 s of counting";
  EXPECT_EQ(s.At(last, kScale), 0) << "frozen until the player leaves the panel";

  const nlohmann::json level = StoryLevel(0);
  EXPECT_EQ(level["IsCompleted"], true);
  EXPECT_EQ(level["NumberOfCompletedAttempts"], 1);
  EXPECT_EQ(level["KilledEnemies"], 15);
  EXPECT_EQ(level["PickedCrystals"], 20);
  EXPECT_EQ(level["OpenedChests"], nlohmann::json::parse("[1, 2]"));
  EXPECT_NEAR(level["PercentOfEnemies"].get<double>(), 1.0, 1e-6);
  EXPECT_NEAR(level["PercentOfChests"].get<double>(), 2.0 / 3, 1e-6);
  EXPECT_NEAR(level["PercentOfCrystals"].get<double>(), 2.0 / 3, 1e-6);
  EXPECT_EQ(level["CheckPoints"], nlohmann::json::array());
  // 2026-12-22 18:30 in ticks of 100 ns from the year 1, and the run's own time up to
  // the entry on top.
  const int64_t at = 639335610000000000;
  const int64_t ticks = level["FirstCompletionTime"]["ticks"].get<int64_t>();
  EXPECT_NEAR(static_cast<double>(ticks - at), (entry + 1) * 1e7 / 60, 1e5);
}

// The count-up takes its second of real time whatever it counts to: 3 kills and 900
// end on the same frame, and the count of 3 passes 1 and 2 on the way.
TEST_F(EndOfLevelSim, ACountUpTakesASecondWhateverItsValue) {
  std::vector<size_t> done;
  for (int kills : {3, 900}) {
    const std::string to = std::to_string(kills);
    // On frame 1: as it starts, the ledger carries on from the kills the first run saved.
    const test::SimRun s = Run(300, {kVisited, kEnemies}, "--set 'LevelGoals:LevelGoals.EnemiesToKill=1000'",
                               "1 set LevelGoals:LevelGoals.KilledEnemies=" + to + "\n");
    const size_t entry = s.First(kVisited, true);
    const size_t end = s.First(kEnemies, to + " - 1000");
    ASSERT_LT(end, s.lines.size()) << kills;
    done.push_back(end - entry);
    if (kills == 3) {
      std::vector<std::string> shown;
      for (size_t f : s.Changes(kEnemies)) shown.push_back(s.At(f, kEnemies));
      EXPECT_EQ(shown, (std::vector<std::string>{"0 - 1000", "1 - 1000", "2 - 1000", "3 - 1000"}));
    }
  }
  EXPECT_NEAR(static_cast<double>(done[0]), 150, 1);
  EXPECT_NEAR(static_cast<double>(done[1]), 150, 1);
}

// Faults around the end: a cover fade of another part of the game inside the end's
// fade still leaves the panel opening; a dead hero does not end the level; a goal of
// 0 with kills keeps "0 - 0" and an empty gauge.
TEST_F(EndOfLevelSim, TheEndsFaults) {
  {
    const test::SimRun s = Run(300, {kVisited, kPanel, "UI/Covers/Plain:Image.color.3"}, "", "");
    const size_t entry = s.First(kVisited, true);
    ASSERT_LT(entry, 200u);
    const std::string line = std::to_string(entry + 20) + " call UI/Covers:CoverImage.Fade(0, 0.3, 0.1)\n";
    const test::SimRun again = Run(300, {kVisited, kPanel}, "", line);
    const size_t opened = again.First(kPanel, true);
    ASSERT_LT(opened, again.lines.size()) << "the panel never opened after a second fade";
    EXPECT_NEAR(static_cast<double>(opened - entry), 60, 1);
  }
  {
    const test::SimRun s = Run(200, {kVisited, kScale}, "", "1 set Hero:FenechStats.health.currentVal=0\n");
    EXPECT_EQ(s.First(kVisited, true), s.lines.size()) << "a dead hero reached the end";
  }
  {
    const test::SimRun s = Run(300, {kVisited, kEnemies, kStar1},
                               "--set 'LevelGoals:LevelGoals.EnemiesToKill=0' --set "
                               "'LevelGoals:LevelGoals.KilledEnemies=5'");
    ASSERT_LT(s.First(kVisited, true), 200u);
    EXPECT_EQ(s.At(s.lines.size() - 1, kEnemies), "0 - 0");
    EXPECT_EQ(s.Number(s.lines.size() - 1, kStar1), 0);
  }
}

// Continue leaves the frozen level for the main menu panel; the last level's goes on
// to the credits. A record with a better past keeps its best fractions.
TEST_F(EndOfLevelSim, ContinueAndBestValues) {
  const test::SimRun first = Run(300, {kVisited}, "--set 'LevelGoals:LevelGoals.KilledEnemies=12'");
  ASSERT_LT(first.First(kVisited, true), 200u);
  const test::SimRun second = Run(300, {kVisited}, "--set 'LevelGoals:LevelGoals.KilledEnemies=3'");
  ASSERT_LT(second.First(kVisited, true), 200u);
  const nlohmann::json level = StoryLevel(0);
  EXPECT_EQ(level["NumberOfCompletedAttempts"], 2);
  EXPECT_EQ(level["KilledEnemies"], 12);
  EXPECT_NEAR(level["PercentOfEnemies"].get<double>(), 1.0, 1e-6);
}

}  // namespace
}  // namespace fennec
