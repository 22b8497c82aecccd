#include <gtest/gtest.h>

#include <string>

#include "support/fennec_run.h"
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
// booster, once.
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
    EXPECT_EQ(r.Number(r.lines.size() - 1, "AdventureManager:Countdown.timeLeft"), booster ? 67 : 66);
    EXPECT_EQ(r.At(10, "TimerItem3:DroppedItem.text"), booster ? "+7" : "+6");
  }
}

}  // namespace
}  // namespace fennec
