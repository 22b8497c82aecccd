#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/fennec_run.h"
#include "support/menu_content.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

using test::SimRun;

SimRun Sim(const std::string& scene, const std::string& args, const std::string& timeline) {
  test::TempDir data;
  test::WriteText(data.path(), "input.txt", timeline);
  const test::FennecRun r =
      test::RunFennec("--data-dir " + data.path().string() + " sim --scene " + scene + " --input " +
                      (data.path() / "input.txt").string() + " " + args + " --every 1");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return {test::JsonLines(r.out)};
}

// A walking enemy of 60 experience dies beside the hero: a ball of 50 and one of 10;
// the hero walks into them and has all 60 within a few frames, and the balls are gone within their
// half second of flight.
TEST(LootSim, AKilledEnemysExperienceReachesTheHero) {
  const std::string exp = "Hero:FenechStats.FullExperience";
  const SimRun r =
      Sim("LootLab",
          "--frames 200 --set 'Slizen:Transform.position=[2,0.6,0]'"
          " --set Slizen:EnemyController.canPatrol=false --set Slizen:EnemyController.canSeeForward=false"
          " --watch " +
              exp + " --count ExperienceItem",
          "5 set Slizen:EnemyStats.health.currentVal=0\n100 key.down RightArrow\n118 key.up RightArrow\n");
  EXPECT_EQ(r.Count(99, "ExperienceItem"), 2);
  EXPECT_EQ(r.Number(99, exp), 0);
  size_t given = 0;
  while (given < r.lines.size() && r.Number(given, exp) == 0) ++given;
  ASSERT_LT(given, r.lines.size());
  EXPECT_TRUE(r.Number(given, exp) == 50 || r.Number(given, exp) == 60) << "a ball at a time";
  EXPECT_EQ(r.Number(given + 10, exp), 60);
  EXPECT_EQ(r.Number(r.lines.size() - 1, exp), 60);
  EXPECT_EQ(r.Count(given + 30, "ExperienceItem"), 0);
}

// A time item of 6 s in a level with an adventure clock adds 6, and 7 with the time
// booster, once, while the clock runs.
TEST(LootSim, ATimeItemAddsItsSecondsOnce) {
  test::TempDir dir;
  test::WriteText(dir.path(), "clock.json", R"({ "objects": [
    { "name": "Prefabs", "components": [ { "type": "PrefabManager", "TimerItem3": "template:TimerItem3",
                                           "DropItemText": "template:DropItemText" } ] },
    { "name": "AdventureManager", "components": [ { "type": "Countdown", "timeLeft": 60, "player": "Hero" } ] },
    { "name": "Ground", "layer": "Ground", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider2D", "size": [40, 1] } ] },
    { "template": "Hero", "position": [0, 0.6, 0] },
    { "template": "TimerItem3", "position": [0, 0.8, 0] } ] })");
  const std::string scene = (dir.path() / "clock.json").string();
  for (const bool booster : {false, true}) {
    const SimRun r =
        Sim(scene,
            "--frames 120 --watch AdventureManager:Countdown.timeLeft --watch TimerItem3:DroppedItem.text" +
                std::string(booster ? " --set Hero:FenechStats.bonusTime=true" : ""),
            "");
    // The clock ticks down on its own; the pickup is the one step up.
    const std::vector<double> left = r.Series("AdventureManager:Countdown.timeLeft");
    std::vector<double> rises;
    for (size_t f = 1; f < left.size(); ++f)
      if (left[f] > left[f - 1]) rises.push_back(left[f] - left[f - 1]);
    EXPECT_EQ(rises, std::vector<double>{booster ? 7.0 : 6.0}) << booster;
    EXPECT_EQ(r.At(10, "TimerItem3:DroppedItem.text"), booster ? "+7" : "+6");
  }
}

// A crystal and a chest in story level 1 (CheckpointLab behind the main menu, as the
// checkpoint tests have it), taken and opened before the hero saves at CheckPointA
// (x 0), then the level loaded again from the menu.
//
// The crystal (remembered as 21) lies at x -2 on the hero's way from x -4 to the
// checkpoint; the chest (id 7) stands at the checkpoint, so a reloaded hero stands at
// it and would take any bottle it still held.
class LootSaveSim : public ::testing::Test {
 protected:
  LootSaveSim() {
    test::WriteContentWithLevel1(content_.path(), "CheckpointLab");
    std::ifstream lab(content_.path() / "scenes" / "CheckpointLab.json");
    nlohmann::json scene = nlohmann::json::parse(lab);
    for (nlohmann::json& o : scene["objects"]) {
      if (o.value("name", "") != "Prefabs") continue;
      o["components"][0]["Crystal"] = "template:Crystal";
      o["components"][0]["DropItemText"] = "template:DropItemText";
    }
    scene["objects"].push_back(nlohmann::json::parse(
        R"({ "template": "Crystal", "name": "Crystal21", "position": [-2, 1, 0],
             "components": [ { "type": "SaveDestroyedObject", "Id": 21 } ] })"));
    scene["objects"].push_back(nlohmann::json::parse(
        R"({ "template": "Chest", "position": [0, 0.4, 0], "components": [ { "type": "Chest", "Id": 7 } ] })"));
    test::WriteText(content_.path(), "scenes/1.json", scene.dump(2));
    test::WriteText(data_.path(), ".keep", "");
  }

  test::SimRun Sim(const std::string& timeline, int frames, const std::vector<std::string>& watches,
                   const std::string& extra = "") {
    test::WriteText(dir_.path(), "input.txt", timeline);
    std::string args = "--content " + content_.path().string() + " --data-dir " + data_.path().string() +
                       " sim --scene MainMenu --every 1 --frames " + std::to_string(frames) + " --input " +
                       (dir_.path() / "input.txt").string() + " " + extra;
    for (const std::string& w : watches) args += " --watch '" + w + "'";
    const test::FennecRun r = test::RunFennec(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return {test::JsonLines(r.out)};
  }
  nlohmann::json Level1() {
    const test::FennecRun r = test::RunFennec("save dump " + (data_.path() / "GameData.db").string());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return nlohmann::json::parse(r.out, nullptr, false)["fields"]["Levels"][0]["fields"];
  }

  test::TempDir content_, data_, dir_;
};

constexpr const char* kCrystals = "Hero:FenechStats.FullCrystals";
constexpr const char* kBottles = "Hero:FenechStats.HpBottles";

// The level loads by frame 150; the chest is opened, and the hero walks right through
// the crystal into the checkpoint, whose save is written 72 frames after the touch.
constexpr const char* kTakeAndSave =
    "1 call StartOptions:StartOptions.LoadSelectedScene\n"
    "150 call Chest:ActivateObject.Activate\n"
    "150 axis Horizontal 0.6\n"
    "200 axis Horizontal 0\n";

TEST_F(LootSaveSim, ATakenCrystalSavedAtACheckpointIsGoneAfterAReload) {
  const test::SimRun run = Sim(kTakeAndSave, 340, {kCrystals}, "--count Crystal21");
  EXPECT_EQ(run.Count(149, "Crystal21"), 1);
  // The checkpoint stops the clock before the crystal's flight ends: it has given its
  // crystal, and is remembered, while it still hangs there.
  EXPECT_EQ(run.Number(run.lines.size() - 1, kCrystals) - run.Number(149, kCrystals), 1);
  EXPECT_EQ(Level1()["SaveDestroyedObjects"], nlohmann::json::array({21}));

  const test::SimRun again =
      Sim("1 call StartOptions:StartOptions.LoadSelectedScene\n", 200, {kCrystals}, "--count Crystal21");
  EXPECT_EQ(again.Count(again.lines.size() - 1, "Crystal21"), 0);
  EXPECT_EQ(again.Number(again.lines.size() - 1, kCrystals), run.Number(run.lines.size() - 1, kCrystals))
      << "nothing taken a second time";
  EXPECT_EQ(Level1()["SaveDestroyedObjects"], nlohmann::json::array({21}));
}

// Reloaded, the opened chest starts open without a sound, its circle off, and with no
// bottles: the hero standing at it gains none.
TEST_F(LootSaveSim, AnOpenedChestSavedAtACheckpointStaysOpenAndDropsNothing) {
  // The menus have a bottle of each kind of their own: the chest's come on top.
  auto bottles = [](const test::SimRun& r, size_t line) {
    return r.Count(line, "HpBottle") + r.Count(line, "MpBottle");
  };
  const test::SimRun run =
      Sim(kTakeAndSave, 340, {"Chest:ActivateObject.activated"}, "--count HpBottle --count MpBottle");
  const int menus = bottles(run, 0);
  EXPECT_EQ(bottles(run, 149), menus + 2);
  EXPECT_EQ(run.At(run.lines.size() - 1, "Chest:ActivateObject.activated"), true);
  EXPECT_EQ(Level1()["OpenedChests"], nlohmann::json::array({7}));

  const test::SimRun again =
      Sim("1 call StartOptions:StartOptions.LoadSelectedScene\n", 300,
          {"Chest:Chest.restored", "Chest:ActivateObject.activated", "Chest:CircleCollider2D.enabled",
           "Chest:AudioSource.isPlaying", "Hero:Transform.position.x", kBottles},
          "--count HpBottle --count MpBottle");
  const size_t loaded = again.First("Chest:Chest.restored", true);
  ASSERT_LT(loaded, again.lines.size());
  for (size_t f = loaded; f < again.lines.size(); ++f) {
    EXPECT_EQ(again.At(f, "Chest:ActivateObject.activated"), true) << f;
    EXPECT_EQ(again.At(f, "Chest:CircleCollider2D.enabled"), false) << f;
    EXPECT_EQ(again.At(f, "Chest:AudioSource.isPlaying"), false) << f;
    EXPECT_EQ(bottles(again, f), menus) << f;
    EXPECT_EQ(again.Number(f, kBottles), again.Number(loaded, kBottles)) << f;
  }
  EXPECT_EQ(again.Number(again.lines.size() - 1, "Hero:Transform.position.x"), 0) << "at the chest";
  EXPECT_EQ(Level1()["OpenedChests"], nlohmann::json::array({7}));
}

}  // namespace
}  // namespace fennec
