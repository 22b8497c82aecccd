#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "persistence/player_data.h"
#include "persistence/save_file_codec.h"
#include "platform/services/file_system.h"
#include "support/fennec_run.h"
#include "support/menu_content.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// The death and failure panels of the main menu's interface, driven from outside
// through `fennec sim` and `fennec save dump`: CheckpointLab stands in for story level 1
// behind "MainMenu" (the hero at x -4, CheckPointA at x 0, goals of 4 enemies), and the
// player's save holds the crystals the hero starts with and a single life.
class DeathPanelSim : public ::testing::Test {
 protected:
  DeathPanelSim() { test::WriteContentWithLevel1(content_.path(), "CheckpointLab"); }

  void SaveCrystals(float crystals) {
    PlayerData saved;
    saved.FullCrystals = crystals;
    std::string bytes, error;
    ASSERT_TRUE(EncodeSaveFile(saved, bytes, error)) << error;
    ASSERT_TRUE(WriteFileAtomically(data_.path() / "PlayerData.db", bytes, &error)) << error;
  }

  test::SimRun Sim(const std::string& timeline, int frames, const std::vector<std::string>& watches) {
    std::string args = "--content " + content_.path().string() + " --data-dir " + data_.path().string() +
                       " sim --scene MainMenu --every 1 --frames " + std::to_string(frames) + " --input " +
                       test::Timeline(dir_, "input.txt", timeline);
    for (const std::string& w : watches) args += " --watch '" + w + "'";
    const test::FennecRun r = test::RunFennec(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    test::SimRun s{test::JsonLines(r.out)};
    EXPECT_EQ(s.lines.size(), static_cast<size_t>(frames));
    return s;
  }
  double SavedCrystals() {
    const test::FennecRun r = test::RunFennec("save dump " + (data_.path() / "PlayerData.db").string());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json dump = nlohmann::json::parse(r.out, nullptr, false);
    if (!dump.is_object()) return -1;
    return dump["fields"]["FullCrystals"].get<double>();
  }

  test::TempDir content_, data_, dir_;
};

// The level loads by frame 150; at 160 the hero's health drops to 0.
constexpr const char* kDie =
    "1 call StartOptions:StartOptions.LoadSelectedScene\n"
    "160 set Hero:FenechStats.health.CurrentVal=0\n";

constexpr const char* kPanel = "UI/Panels/DeathPanel:GameObject.active";
constexpr const char* kClose = "UI/Panels/DeathPanel/ButtonClose:Transform.localScale.0";
constexpr const char* kHere = "UI/Panels/DeathPanel/ButtonRestartHere:Button.interactable";
constexpr const char* kCrystals = "Hero:FenechStats.FullCrystals";
constexpr const char* kScale = "Time:timeScale";
constexpr const char* kHeroX = "Hero:Transform.position.0";
constexpr const char* kAlive = "Hero:FenechCharacterController.isAlive";

// With no life left the death panel opens on a stopped game: its close button is at
// scale 0 for 3 s of real time, and the paid respawn answers only to 25 crystals. Paid
// with a double tap (two calls in one frame), it charges 25 once, on the hero and in
// the player's save, and the hero comes back at its respawn point with the game running.
TEST_F(DeathPanelSim, APaidRespawnChargesOnceAndBringsTheHeroBack) {
  struct Case {
    float crystals;
    bool canPay;
    float left;
  };
  for (const Case c : {Case{30, true, 5}, Case{24, false, 24}, Case{60, true, 35}}) {
    SCOPED_TRACE(c.crystals);
    SaveCrystals(c.crystals);
    const std::string pay = "600 call UI/Panels/DeathPanel:DeathPanel.RespawnClicked\n";
    const test::SimRun s =
        Sim(std::string(kDie) + pay + pay + "601 call UI/Panels/DeathPanel:DeathPanel.RespawnClicked\n", 720,
            {kPanel, kClose, kHere, kCrystals, kScale, kHeroX, kAlive});
    const size_t opened = s.First(kPanel, true);
    ASSERT_LT(opened, 600u) << "no death panel";
    EXPECT_EQ(s.At(opened, kScale), 0);
    EXPECT_EQ(s.At(opened, kHere), c.canPay);
    EXPECT_EQ(s.At(opened, kCrystals), c.crystals);
    const size_t shown = s.First(kClose, 1.0, opened);
    EXPECT_NEAR(static_cast<double>(shown - opened), 180, 1) << "3 s of real time at scale 0";
    for (size_t f = opened; f < shown; ++f) ASSERT_EQ(s.Number(f, kClose), 0) << f;

    const size_t last = s.lines.size() - 1;
    EXPECT_EQ(s.At(last, kCrystals), c.left);
    EXPECT_EQ(SavedCrystals(), c.left) << "the save holds what is left";
    if (c.canPay) {
      EXPECT_EQ(s.At(601, kPanel), false);
      EXPECT_EQ(s.At(last, kScale), 1);
      EXPECT_EQ(s.At(last, kAlive), true);
      EXPECT_NEAR(s.Number(last, kHeroX), -4, 0.5) << "back where the hero started";
    } else {
      EXPECT_EQ(s.At(last, kPanel), true);
      EXPECT_EQ(s.At(last, kScale), 0);
    }
  }
}

// The failure panel shows "0 - goal" as it opens, waits 0.5 s of real time and counts
// the ledger up over a second: 2 of 4 enemies, no chest of 2, 5 crystals stopping at the
// goal of 3.
TEST_F(DeathPanelSim, TheFailurePanelCountsTheRunUp) {
  const test::SimRun s = Sim(
      std::string() +
          "1 call StartOptions:StartOptions.LoadSelectedScene\n"
          "170 set Level:LevelGoals.KilledEnemies=2\n"
          "170 set Level:LevelGoals.crystalsPickedNow=5\n"
          "170 set Level:LevelGoals.CrystalsToPick=3\n"
          "170 set Time:timeScale=0\n"
          "171 call UI/Panels/LevelFailedPanel:LevelFailedPanel.ShowFailedResults\n",
      320,
      {"UI/Panels/LevelFailedPanel:GameObject.active", "UI/Panels/LevelFailedPanel/EnemiesKilled:Text.text",
       "UI/Panels/LevelFailedPanel/ChestsOpened:Text.text",
       "UI/Panels/LevelFailedPanel/CrystalsPicked:Text.text"});
  constexpr const char* kEnemies = "UI/Panels/LevelFailedPanel/EnemiesKilled:Text.text";
  constexpr const char* kCrystalsText = "UI/Panels/LevelFailedPanel/CrystalsPicked:Text.text";
  EXPECT_EQ(s.At(171, "UI/Panels/LevelFailedPanel:GameObject.active"), true);
  EXPECT_EQ(s.At(171, kEnemies), "0 - 4");
  EXPECT_EQ(s.At(171, "UI/Panels/LevelFailedPanel/ChestsOpened:Text.text"), "0 - 2");
  EXPECT_EQ(s.At(171, kCrystalsText), "0 - 3");
  const size_t done = s.First(kEnemies, "2 - 4");
  EXPECT_NEAR(static_cast<double>(done - 171), 90, 2) << "0.5 s wait, then the count";
  std::vector<std::string> shown;
  for (size_t f : s.Changes(kCrystalsText)) shown.push_back(s.At(f, kCrystalsText));
  EXPECT_EQ(shown, (std::vector<std::string>{"0 - 3", "1 - 3", "2 - 3", "3 - 3"}));
}

}  // namespace
}  // namespace fennec
