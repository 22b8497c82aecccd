#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "support/fennec_run.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// The enemies checked from outside, through `fennec sim`, on tests/data/enemies/arena.json:
// the game's hero at x 0 and the three enemy templates far off, one of which each run
// brings near with --set. The numbers come from the enemies' own fields (watched), or
// from the rules they follow: 3 m/s, pauses of 3 or 4 s, 0.2 s melee windows, 4 s numbers.
constexpr double kFrame = 1.0 / 60;
const std::string kArena = std::string(FENNEC_TEST_DATA_DIR) + "/enemies/arena.json";

using test::SimRun;

SimRun Sim(const std::string& args, const std::string& timeline = "") {
  test::TempDir data;
  std::string input;
  if (!timeline.empty()) {
    test::WriteText(data.path(), "input.txt", timeline);
    input = " --input " + (data.path() / "input.txt").string();
  }
  const test::FennecRun r = test::RunFennec("--data-dir " + data.path().string() + " sim --scene " + kArena +
                                            input + " " + args + " --every 1");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return {test::JsonLines(r.out)};
}

std::string At(const std::string& who, double x, double y) {
  return " --set '" + who + ":Transform.position=[" + std::to_string(x) + "," + std::to_string(y) + ",0]'";
}

// Patrol: 3 m/s to the end, a turn there, a pause of 3 or 4 s, then back; over seeds
// both lengths come up.
TEST(EnemySim, APatrolWalksTurnsAndPausesThreeOrFourSeconds) {
  const std::string x = "Slizen:Transform.position.x", right = "Slizen:EnemyController.goingToTheRight",
                    speed = "Slizen:EnemyController.speed";
  std::set<int> pauses;
  for (int seed = 0; seed < 6; ++seed) {
    SCOPED_TRACE(seed);
    const SimRun r = Sim("--seed " + std::to_string(seed) + " --frames 420" + At("Slizen", 0, 0.6) +
                         At("Hero", -30, 0.605) +
                         " --set Slizen:EnemyController.endingPositionX=4"
                         " --set Slizen:EnemyController.canSeeForward=false"
                         " --watch " +
                         x + " --watch " + right + " --watch " + speed);
    ASSERT_EQ(r.lines.size(), 420u);
    EXPECT_NEAR((r.Number(60, x) - r.Number(30, x)) / (r.Time(60) - r.Time(30)), 3, 1e-3);
    const size_t turn = r.First(right, false);
    ASSERT_LT(turn, r.lines.size());
    EXPECT_GE(r.Number(turn, x), 4);
    // Seen past the end after a step, it turns the next, still moving in that one.
    EXPECT_LT(r.Number(turn, x), 4 + 2 * 3 * 0.02 + 1e-3);
    EXPECT_EQ(r.Number(turn, speed), 0);
    const size_t walks = r.First(speed, 3.0, turn);
    ASSERT_LT(walks, r.lines.size());
    const double pause = r.Time(walks) - r.Time(turn);
    const int whole = static_cast<int>(std::lround(pause));
    EXPECT_TRUE(whole == 3 || whole == 4) << pause;
    EXPECT_NEAR(pause, whole, 0.02 + kFrame);
    pauses.insert(whole);
    EXPECT_LT(r.Number(419, x), r.Number(walks, x)) << "walking back";
  }
  EXPECT_EQ(pauses, (std::set<int>{3, 4}));
}

// The ray looks ahead as far as its sight distance (8 m for this enemy, watched): the
// hero's near side 0.05 m inside is seen, 0.05 m outside is not, and behind never.
TEST(EnemySim, TheRaySeesJustInsideItsDistanceNotOutsideNorBehind) {
  const std::string seen = "Slizen:EnemyController.TargetDetected";
  const struct {
    const char* what;
    double heroX;
    bool noticed;
  } cases[] = {
      {"inside", 10 - 8 - 0.3 + 0.05, true}, {"outside", 10 - 8 - 0.3 - 0.05, false}, {"behind", 13, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SimRun r = Sim("--frames 30" + At("Slizen", 10, 0.6) + At("Hero", c.heroX, 0.605) +
                         " --set Slizen:EnemyController.canPatrol=false --watch " + seen +
                         " --watch Slizen:EnemyController.landEnemySightDistance"
                         " --watch Slizen:EnemyController.goingToTheRight");
    ASSERT_EQ(r.Number(0, "Slizen:EnemyController.landEnemySightDistance"), 8);
    ASSERT_EQ(r.At(0, "Slizen:EnemyController.goingToTheRight"), false);
    EXPECT_EQ(r.Ever(seen, true), c.noticed);
  }
}

// The box sight: boxes reach (sight distance - 0.05 x width) from the enemy's centre on
// both sides; the strip of 0.9 x width around the centre is not watched (the hero on a
// perch right over the enemy is not seen, 0.22 m aside it is).
TEST(EnemySim, TheBoxSightsEdgesAndItsUnwatchedStrip) {
  const std::string seen = "Watcher:EnemyController.TargetDetected";
  // Measured once it has turned to face left, as it does on its first frame.
  const SimRun probe =
      Sim("--frames 10" + At("Watcher", 20, 0.6) + At("Hero", -30, 0.605) +
          " --watch Watcher:Rigidbody2D.worldCenterOfMass --watch Watcher:EnemyController.enemySize"
          " --watch Watcher:EnemyController.landEnemySightDistance");
  const double cx = probe.At(9, "Watcher:Rigidbody2D.worldCenterOfMass")[0].get<double>();
  const double w = probe.At(9, "Watcher:EnemyController.enemySize")[0].get<double>();
  const double reach = probe.Number(9, "Watcher:EnemyController.landEnemySightDistance") - 0.05 * w;
  const double strip = 0.45 * w;
  const struct {
    const char* what;
    double heroX;
    bool perched, noticed;
  } cases[] = {
      {"inside the right edge", cx + reach + 0.3 - 0.05, false, true},
      {"outside the right edge", cx + reach + 0.3 + 0.05, false, false},
      {"inside the left edge", cx - reach - 0.3 + 0.05, false, true},
      {"outside the left edge", cx - reach - 0.3 - 0.05, false, false},
      {"in the strip", cx, true, false},
      {"just out of the strip", cx + strip - 0.3 + 0.05, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string perch = c.perched ? At("Perch", c.heroX, 1.25) : "";
    const SimRun r = Sim("--frames 30" + At("Watcher", 20, 0.6) +
                         At("Hero", c.heroX, c.perched ? 1.96 : 0.605) + perch + " --watch " + seen);
    EXPECT_EQ(r.Ever(seen, true), c.noticed);
  }
}

// A flyer sees the hero in its circle and chases it; within 2 m across it dives.
TEST(EnemySim, TheCircleSightChasesAndDivesAtTheAttackRange) {
  const std::string dive = "Bat:EnemyController.performingAirAttack",
                    seen = "Bat:EnemyController.TargetDetected";
  const struct {
    const char* what;
    double batX;
    bool noticed, dives;
  } cases[] = {{"just within the range", 1.95, true, true},
               {"just beyond the range", 2.05, true, false},
               {"outside the circle", 4, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SimRun r =
        Sim("--frames 3" + At("Bat", c.batX, 3) + " --watch " + dive + " --watch " + seen +
            " --watch Bat:Rigidbody2D.velocity --watch Bat:EnemyController.flyingEnemyAttackRange");
    ASSERT_EQ(r.Number(0, "Bat:EnemyController.flyingEnemyAttackRange"), 2);
    EXPECT_EQ(r.Ever(seen, true) || r.Ever(dive, true), c.noticed);
    EXPECT_EQ(r.Ever(dive, true), c.dives);
    if (c.noticed && !c.dives) {
      EXPECT_LT(r.At(2, "Bat:Rigidbody2D.velocity")[0].get<double>(), 0) << "after the hero";
    }
  }
}

// While the hero is frozen a walking enemy holds its x, and its animation runs on.
TEST(EnemySim, AnEnemyFreezesWithTheHero) {
  const std::string x = "Slizen:Transform.position.x", state = "Slizen:Animator.currentStates.0";
  const SimRun r =
      Sim("--frames 180" + At("Slizen", 0, 0.6) + At("Hero", -30, 0.605) +
              " --set Slizen:EnemyController.endingPositionX=20"
              " --set Slizen:EnemyController.canSeeForward=false --watch " +
              x + " --watch " + state +
              " --watch Slizen:Animator.normalizedTimes.0 --watch Slizen:EnemyController.Freezed",
          "60 set Hero:FenechCharacterController.Freezed=true\n"
          "120 set Hero:FenechCharacterController.Freezed=false\n");
  EXPECT_GT(r.Number(59, x) - r.Number(30, x), 1);
  EXPECT_EQ(r.At(61, "Slizen:EnemyController.Freezed"), true);
  EXPECT_NEAR(r.Number(118, x), r.Number(62, x), 0.01);
  EXPECT_EQ(r.At(100, state), "Walk");
  EXPECT_NE(r.Number(100, "Slizen:Animator.normalizedTimes.0"),
            r.Number(80, "Slizen:Animator.normalizedTimes.0"));
  EXPECT_GT(r.Number(179, x) - r.Number(122, x), 2);
}

// Next to the hero a melee enemy lands one blow per attack, while its zone is open:
// from "AttackDelay" into the attack state for 0.2 s.
TEST(EnemySim, TheMeleeBlowLandsOncePerAttackInsideItsWindow) {
  const std::string hp = "Hero:FenechStats.health.currentVal", state = "Slizen:Animator.currentStates.0",
                    zone = "Slizen/Rig/AttackZone:Damage.enabled";
  const SimRun r =
      Sim("--frames 300" + At("Slizen", 1.2, 0.6) +
          " --set Slizen:EnemyController.canPatrol=false --set Slizen:EnemyController.canSeeForward=false"
          " --watch " +
          hp + " --watch " + state + " --watch " + zone + " --watch Slizen:MeleeAttacker.attackDelay");
  const double delay = r.Number(0, "Slizen:MeleeAttacker.attackDelay");
  int attacks = 0, blows = 0;
  for (size_t f = 1; f < r.lines.size(); ++f) {
    if (r.At(f, state) == "Attack" && r.At(f - 1, state) != "Attack") {
      ++attacks;
      int inThis = 0;
      size_t g = f;
      for (; g < r.lines.size() && r.At(g, state) == "Attack"; ++g) {
        const bool open = r.At(g, zone).get<bool>();
        const double into = r.Time(g) - r.Time(f);
        EXPECT_EQ(open, into + 1e-6 >= delay && into + 1e-6 < delay + 0.2) << "frame " << g;
        // The zone strikes in the update pass, before the state's hook closes it in
        // the same frame: a blow may land in the frame that ends the window.
        if (r.Number(g, hp) < r.Number(g - 1, hp)) {
          ++inThis;
          EXPECT_TRUE(open || r.At(g - 1, zone).get<bool>()) << "a blow outside the window at frame " << g;
        }
      }
      EXPECT_LE(inThis, 1);
      blows += inThis;
      f = g;
    }
  }
  EXPECT_GE(attacks, 3);
  EXPECT_GE(blows, 2) << "the hero's 1 s of invulnerability may swallow one";
}

// One death counts one kill; the enemy is back RespawnTime later, whole, at its start.
TEST(EnemySim, AKilledEnemyCountsOnceAndRespawnsWhole) {
  const std::string kills = "Goals:LevelGoals.KilledEnemies", hp = "Slizen:EnemyStats.health.currentVal";
  const SimRun r = Sim("--frames 600" + At("Slizen", 3, 0.6) +
                           " --set Slizen:EnemyController.canPatrol=false"
                           " --set Slizen:EnemyController.canSeeForward=false --watch " +
                           kills + " --watch " + hp +
                           " --watch Slizen:EnemyController.RespawnTime --watch Slizen:Transform.localScale"
                           " --watch Slizen:Transform.position.x --watch Slizen:EnemyStats.health.maxValue",
                       "30 set Slizen:EnemyStats.health.CurrentVal=0\n");
  const size_t counted = r.First(kills, 1);
  ASSERT_LT(counted, r.lines.size());
  const size_t back = r.First(hp, r.Number(0, "Slizen:EnemyStats.health.maxValue"), counted);
  ASSERT_LT(back, r.lines.size());
  EXPECT_NEAR(r.Time(back) - r.Time(counted), r.Number(0, "Slizen:EnemyController.RespawnTime"),
              kFrame + 1e-6);
  EXPECT_EQ(r.At(back - 1, "Slizen:Transform.localScale"), (nlohmann::json{0.0, 0.0, 0.0}));
  EXPECT_EQ(r.At(back, "Slizen:Transform.localScale"), (nlohmann::json{1.0, 1.0, 1.0}));
  EXPECT_NEAR(r.Number(back, "Slizen:Transform.position.x"), 3, 1e-4);
  EXPECT_EQ(r.Number(599, kills), 1);
}

// A hit on the hero pops a number up, which is gone a few seconds later.
TEST(EnemySim, TheHerosDamageNumbersFallBackToNone) {
  const SimRun r = Sim("--frames 420 --count FenechDamage" + At("Slizen", 1.2, 0.6) +
                           " --set Slizen:EnemyController.canPatrol=false"
                           " --set Slizen:EnemyController.canSeeForward=false"
                           " --watch Hero:FenechStats.health.currentVal",
                       "100 set Slizen:Transform.position=[-150,0.6,0]\n");
  int most = 0;
  for (size_t f = 0; f < 100; ++f) most = std::max(most, r.Count(f, "FenechDamage"));
  EXPECT_GE(most, 1);
  EXPECT_LT(r.Number(99, "Hero:FenechStats.health.currentVal"), 100);
  EXPECT_EQ(r.Count(100 + 4 * 60 + 10, "FenechDamage"), 0);
  EXPECT_EQ(r.Count(419, "FenechDamage"), 0);
}

}  // namespace
}  // namespace fennec
