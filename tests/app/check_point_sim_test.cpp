#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/fennec_run.h"
#include "support/menu_content.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// A run saved at a checkpoint and the level loaded again, driven and watched from
// outside through `fennec sim` and `fennec save dump`, on the project's content with
// CheckpointLab standing in for story level 1 behind the main menu.
//
// CheckpointLab: the hero at x -4; CheckPointA (id 1, a dialog checkpoint) at x 0;
// CheckPointB (id 2, silent) at x 8; a breakable "Crate" remembered as 12, a "Lever"
// remembered as 3 and a "Stone" with id 5; goals of 4 enemies.
class CheckPointSim : public ::testing::Test {
 protected:
  CheckPointSim() {
    test::WriteContentWithLevel1(content_.path(), "CheckpointLab");
    test::WriteText(data_.path(), ".keep", "");
  }

  std::vector<nlohmann::json> Sim(const std::string& timeline, int frames,
                                  const std::vector<std::string>& watches, const std::string& extra = "") {
    test::WriteText(dir_.path(), "input.txt", timeline);
    std::string args = "--content " + content_.path().string() + " --data-dir " + data_.path().string() +
                       " sim --scene MainMenu --every 1 --frames " + std::to_string(frames) + " --input " +
                       (dir_.path() / "input.txt").string() + " " + extra;
    for (const std::string& w : watches) args += " --watch '" + w + "'";
    const test::FennecRun r = test::RunFennec(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<nlohmann::json> lines = test::JsonLines(r.out);
    EXPECT_EQ(lines.size(), static_cast<size_t>(frames));
    return lines;
  }
  nlohmann::json Dump(const std::string& file) {
    const test::FennecRun r = test::RunFennec("save dump " + (data_.path() / file).string());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return nlohmann::json::parse(r.out, nullptr, false);
  }
  nlohmann::json Level1() { return Dump("GameData.db")["fields"]["Levels"][0]["fields"]; }

  test::TempDir content_, data_, dir_;
};

// The level loads by frame 150; then the crate breaks, the lever is pulled, the stone
// is pushed to x -12, two enemies count as killed, and the hero walks right at 6 m/s.
constexpr const char* kPlayThenSave =
    "1 call StartOptions:StartOptions.LoadSelectedScene\n"
    "150 call Crate:DestoyedObject.BreakIt\n"
    "150 call Lever:ActivateObject.Activate\n"
    "150 set Stone:Transform.position=[-12,0.4,0]\n"
    "150 set Level:LevelGoals.KilledEnemies=2\n"
    "150 axis Horizontal 0.6\n";
constexpr const char* kLoad = "1 call StartOptions:StartOptions.LoadSelectedScene\n";

constexpr const char* kTime = "Time:time";
constexpr const char* kScale = "Time:timeScale";
constexpr const char* kPanel = "UI/Panels/LevelSavedPanel:GameObject.active";
constexpr const char* kDiskette = "CheckPointA/Diskett:SpriteRenderer.enabled";
constexpr const char* kReached = "Level:LevelGoals.CheckPoints";
constexpr const char* kCover = "UI/Covers/Plain:Image.color.3";

// Touching the dialog checkpoint freezes the game clock, spins the diskette for 1.2 s
// of real time (72 frames), then writes both files with the checkpoint and the run
// state and dims the cover to 0.75 over 1 s (60 frames) before the panel opens, the
// clock still frozen until Continue. A reload restores all of it and puts the hero one unit above
// the checkpoint (falling onto the ground at y 0.605), where it respawns; the
// checkpoint it stands in is inert and does not save again.
TEST_F(CheckPointSim, ACheckpointSavesTheRunAndAReloadRestoresIt) {
  const test::SimRun run{
      Sim(std::string(kPlayThenSave) + "340 call UI/Panels/LevelSavedPanel:LevelSavedPanel.ContinueClicked\n",
          370, {kTime, kScale, kPanel, kDiskette, kReached, kCover, "UI:Pause.isPaused"})};
  const auto& v = run.lines;
  const size_t frozen = run.First(kScale, 0);
  ASSERT_LT(frozen, v.size());
  EXPECT_GT(frozen, 150u);
  EXPECT_EQ(v[frozen]["values"][kDiskette], true);
  const size_t saved = run.First(kReached, nlohmann::json::array({1}));
  EXPECT_NEAR(static_cast<double>(saved - frozen), 72, 1);
  EXPECT_EQ(v[saved]["values"][kDiskette], false);
  const size_t open = run.First(kPanel, true);
  EXPECT_NEAR(static_cast<double>(open - saved), 60, 1);
  ASSERT_LT(open, 340u);
  EXPECT_EQ(v[339]["values"][kCover], 0.75);
  EXPECT_EQ(v[339]["values"]["UI:Pause.isPaused"], true);
  const double clock = v[frozen]["values"][kTime].get<double>();
  for (size_t f = frozen; f < 340; ++f) {
    EXPECT_EQ(v[f]["values"][kTime].get<double>(), clock) << f;
    EXPECT_EQ(v[f]["values"][kScale], 0) << f;
  }
  // Continue: the game runs again and the cover clears in 0.25 s (15 frames).
  EXPECT_EQ(v[340]["values"][kScale], 1);
  EXPECT_EQ(v[340]["values"]["UI:Pause.isPaused"], false);
  EXPECT_GT(v[341]["values"][kTime].get<double>(), clock);
  EXPECT_EQ(v[356]["values"][kCover], 0);

  const nlohmann::json level = Level1();
  EXPECT_EQ(level["CheckPoints"], nlohmann::json::array({1}));
  EXPECT_EQ(level["SaveDestroyedObjects"], nlohmann::json::array({12}));
  EXPECT_EQ(level["LeverArms"], nlohmann::json::array({3}));
  const nlohmann::json stone = level["SavedStones"][0]["fields"];
  EXPECT_EQ(stone["Id"], 5);
  EXPECT_EQ(stone["X"], -12);
  EXPECT_EQ(level["KilledEnemies"], 2);
  EXPECT_EQ(level["PercentOfEnemies"], 0.5);
  EXPECT_EQ(level["IsCompleted"], false);
  EXPECT_EQ(Dump("PlayerData.db")["class"], "PlayerData");

  const auto r = Sim(kLoad, 200,
                     {"Hero:Transform.position", "Hero:FenechCharacterController.checkPoint",
                      "Lever:ActivateObject.activated", "Stone:Transform.position.x",
                      "CheckPointA:CheckPoint.isTouched", kScale, kPanel},
                     "--count Crate");
  const nlohmann::json& last = r.back()["values"];
  EXPECT_EQ(last["Hero:Transform.position"][0], 0);
  EXPECT_NEAR(last["Hero:Transform.position"][1].get<double>(), 0.605, 1e-3);
  EXPECT_EQ(last["Hero:Transform.position"][2], -2.56);
  EXPECT_EQ(last["Hero:FenechCharacterController.checkPoint"], "CheckPointA");
  EXPECT_EQ(last["Lever:ActivateObject.activated"], true);
  EXPECT_EQ(last["Stone:Transform.position.x"], -12);
  EXPECT_EQ(r.back()["counts"]["Crate"], 0);
  EXPECT_EQ(last["CheckPointA:CheckPoint.isTouched"], true);
  for (const auto& line : r) {
    EXPECT_EQ(line["values"][kScale], 1);
    EXPECT_EQ(line["values"][kPanel], false);
  }
  EXPECT_EQ(Level1()["CheckPoints"], nlohmann::json::array({1}));
}

// A fresh level: nothing saved, every object in place and the hero at its start.
// Walking on through the silent checkpoint B adds it last, without freezing the game.
TEST_F(CheckPointSim, AFreshLevelStartsWhereItBeginsAndASilentCheckpointSavesAsTheHeroPasses) {
  const auto v =
      Sim("1 call StartOptions:StartOptions.LoadSelectedScene\n150 set Hero:Transform.position=[6,0.6,0]\n"
          "150 axis Horizontal 0.6\n",
          200, {"Hero:Transform.position.x", kReached, kScale, "Lever:ActivateObject.activated"},
          "--count Crate");
  EXPECT_EQ(v[149]["values"]["Hero:Transform.position.x"], -4);
  EXPECT_EQ(v[149]["counts"]["Crate"], 1);
  EXPECT_EQ(v[149]["values"]["Lever:ActivateObject.activated"], false);
  EXPECT_EQ(v.back()["values"][kReached], nlohmann::json::array({2}));
  for (const auto& line : v) EXPECT_EQ(line["values"][kScale], 1);
  EXPECT_EQ(Level1()["CheckPoints"], nlohmann::json::array({2}));
}

// A saved checkpoint id no checkpoint of the scene carries, or no checkpoint saved: the
// hero starts at the level's start (x -4) and respawns there, while the rest of the run
// is still put back.
TEST_F(CheckPointSim, WithoutASavedCheckpointOfTheSceneTheHeroStartsAtTheLevelStart) {
  Sim(kPlayThenSave, 340, {kReached});
  const nlohmann::json saved = Dump("GameData.db");
  for (const nlohmann::json& points :
       {nlohmann::json::array({99}), nlohmann::json::array(), nlohmann::json()}) {
    SCOPED_TRACE(points.dump());
    nlohmann::json edited = saved;
    edited["fields"]["Levels"][0]["fields"]["CheckPoints"] = points;
    test::WriteText(dir_.path(), "edited.json", edited.dump());
    const test::FennecRun w = test::RunFennec("save write " + (dir_.path() / "edited.json").string() + " " +
                                              (data_.path() / "GameData.db").string());
    ASSERT_EQ(w.exitCode, 0) << w.err;
    const auto r = Sim(kLoad, 200,
                       {"Hero:Transform.position.x", "Hero:FenechCharacterController.checkPoint",
                        "Lever:ActivateObject.activated"},
                       "--count Crate");
    const nlohmann::json& last = r.back()["values"];
    EXPECT_EQ(last["Hero:Transform.position.x"], -4);
    EXPECT_EQ(last["Hero:FenechCharacterController.checkPoint"], "Hero start");
    EXPECT_EQ(last["Lever:ActivateObject.activated"], true);
    EXPECT_EQ(r.back()["counts"]["Crate"], 0);
  }
}

// Ids a reload finds objects by: a lever or stone without one, or two objects of a kind
// sharing one, is reported.
TEST(ContentCheckIds, ReportsMissingAndDuplicatedIdsPerKind) {
  test::TempDir content, data;
  test::WriteText(content.path(), "scenes/Level.json", R"({"objects": [
      {"name": "LeverA", "components": [{"type": "LeverArm", "Id": 3}]},
      {"name": "LeverB", "components": [{"type": "LeverArm", "Id": 3}]},
      {"name": "LeverC", "components": [{"type": "LeverArm"}]},
      {"name": "Stone", "components": [{"type": "ButtonController"}]},
      {"name": "Pickup0", "components": [{"type": "SaveDestroyedObject"}]},
      {"name": "Pickup0b", "components": [{"type": "SaveDestroyedObject"}]},
      {"name": "Crate", "components": [{"type": "SaveDestroyedObject", "Id": 3}]},
      {"name": "Jar", "components": [{"type": "SaveDestroyedObject", "Id": 3}]}]})");
  const test::FennecRun r = test::RunFennec("--data-dir " + data.path().string() + " --content " +
                                            content.path().string() + " content check");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("LeverB: LeverArm.Id: duplicated: 3 is also the id of LeverA"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("LeverC: LeverArm.Id: missing (0)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Stone: ButtonController.Id: missing (0)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Jar: SaveDestroyedObject.Id: duplicated: 3 is also the id of Crate"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("Pickup0"), std::string::npos) << "id 0 on a remembered object means not remembered";
  EXPECT_NE(r.out.find("4 problems"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace fennec
