#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/fennec_run.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// The hero's attacks checked from outside, through `fennec sim`, on the scenes of
// tests/data/hero built from the game's template hero. Every number the checks need
// (delays, costs, speeds) is watched from the run, not copied from the template.
constexpr double kFrame = 1.0 / 60;

std::string Data(const std::string& file) { return std::string(FENNEC_TEST_DATA_DIR) + "/hero/" + file; }

using test::SimRun;
SimRun Sim(const std::string& args) { return test::RunSim(args); }
using test::Timeline;

const std::string kHealth = "Dummy:BasicStats.health.currentVal";
const std::string kState = "Hero:Animator.currentStates.0";

// One press of J next to a dummy whose two shapes (its body and its head, on a child)
// are both in the sword's reach: one hit, of the hero's sword damage ± 1, landing
// "AttackDelay1" after the attack state began.
TEST(HeroAttackSim, TheGroundStrikeLandsOnceAtTheDelayThroughTwoShapes) {
  test::TempDir dir;
  const SimRun r =
      Sim("--scene " + Data("strike.json") + " --frames 60 --input " +
          Timeline(dir, "j.txt", "10 key.down J\n12 key.up J\n") + " --watch " + kHealth +
          " --watch Hero:FenechCharacterController.attacking --watch Hero:Animator.parameters.AttackDelay1"
          " --watch Hero:FenechStats.FenechAttackDamageToAply");
  ASSERT_EQ(r.lines.size(), 60u);
  const size_t began = r.First("Hero:FenechCharacterController.attacking", true);
  ASSERT_EQ(began, 10u) << "J is read in the frame it goes down";
  const std::vector<size_t> hits = r.Changes(kHealth);
  ASSERT_EQ(hits.size(), 1u);
  const double delay = r.Number(0, "Hero:Animator.parameters.AttackDelay1");
  EXPECT_NEAR(r.lines[hits[0]]["time"].get<double>() - r.lines[began]["time"].get<double>(), delay, 1e-6);
  const double damage = r.Number(hits[0] - 1, kHealth) - r.Number(hits[0], kHealth);
  const double sword = r.Number(0, "Hero:FenechStats.FenechAttackDamageToAply");
  EXPECT_GE(damage, sword - 1);
  EXPECT_LE(damage, sword + 1);
}

// The air attack strikes from "AttackDelay1" into its state until 80 % of it: a dummy
// that comes into reach before the delay is hit once as the window opens, one that comes
// inside it is hit once in the frame it arrives, and one that comes at 80 % or later is
// not hit at all.
TEST(HeroAttackSim, TheAirAttackHitsWhatArrivesInItsWindowOnly) {
  struct Case {
    const char* when;
    int arrives;  // frames after the air attack began
    bool hit;
  };
  const Case cases[] = {{"before the delay", 5, true}, {"as the window opens", 15, true},
                        {"inside", 20, true},          {"on its last frame", 23, true},
                        {"at 80 %", 24, false},        {"after 80 %", 25, false}};
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    const int attackFrame = 14;  // J goes down once the hero has left the ground
    const std::string input = "10 button.down Jump\n12 button.up Jump\n14 key.down J\n16 key.up J\n" +
                              std::to_string(attackFrame + c.arrives) +
                              " set Dummy:Transform.position=[1, 2, 0]\n";
    const SimRun r =
        Sim("--scene " + Data("air_strike.json") + " --frames 60 --input " + Timeline(dir, "air.txt", input) +
            " --watch " + kHealth + " --watch " + kState +
            " --watch Hero:Animator.normalizedTimes.0 --watch Hero:Animator.parameters.AttackDelay1"
            " --watch Hero:FenechCharacterController.isGrounded");
    ASSERT_EQ(r.First(kState, "AirAttack"), static_cast<size_t>(attackFrame));
    // The window, from the watched delay and the state's normalised time.
    const double delay = r.Number(0, "Hero:Animator.parameters.AttackDelay1");
    std::vector<int> window;
    for (int k = 1; r.At(static_cast<size_t>(attackFrame + k), kState) == "AirAttack"; ++k) {
      const double t = r.Number(static_cast<size_t>(attackFrame + k), "Hero:Animator.normalizedTimes.0");
      if (k * kFrame + 1e-5 >= delay && t + 1e-5 < 0.8) window.push_back(k);
    }
    ASSERT_GE(window.size(), 2u);
    EXPECT_EQ(c.hit, c.arrives <= window.back()) << "the case is where it says";
    EXPECT_EQ(r.At(static_cast<size_t>(attackFrame + c.arrives), "Hero:FenechCharacterController.isGrounded"),
              false);
    const std::vector<size_t> hits = r.Changes(kHealth);
    if (c.hit) {
      ASSERT_EQ(hits.size(), 1u);
      EXPECT_EQ(hits[0], static_cast<size_t>(attackFrame + std::max(c.arrives, window.front())));
    } else {
      EXPECT_TRUE(hits.empty());
    }
  }
}

// J held through three attacks: "ComboPoints" is 1, 0, 1 as they begin, the two ground
// attack states take turns, and each one strikes the dummy once.
TEST(HeroAttackSim, ComboPointsAlternateOverThreeAttacks) {
  const SimRun r =
      Sim("--scene " + Data("strike.json") + " --frames 100 --input " + Data("attack_held.txt") +
          " --watch " + kHealth + " --watch " + kState + " --watch Hero:Animator.parameters.ComboPoints");
  std::vector<std::pair<std::string, double>> attacks;
  for (size_t f = 1; f < r.lines.size(); ++f) {
    const std::string state = r.At(f, kState);
    if (state != r.At(f - 1, kState).get<std::string>() && (state == "Attack" || state == "Attack2"))
      attacks.emplace_back(state, r.Number(f, "Hero:Animator.parameters.ComboPoints"));
  }
  const std::vector<std::pair<std::string, double>> expected = {{"Attack", 1}, {"Attack2", 0}, {"Attack", 1}};
  EXPECT_EQ(attacks, expected);
  EXPECT_EQ(r.Changes(kHealth).size(), 3u);
}

// Fire (K) held for 1.2 s: the first shot goes at the press, each next one as soon as the
// cool-down, counted from the press before it, has run (the held key is read in the
// frame after the cool-down ran out); a shot needs energy at least its cost.
TEST(HeroAttackSim, HeldShotsSpendTheEnergyTheyCanPayFor) {
  struct Case {
    float cost;
    int shots;
  };
  const Case cases[] = {{10, 3}, {20, 2}, {25, 2}};
  test::TempDir dir;
  const std::string input = Timeline(dir, "k.txt", "10 key.down K\n82 key.up K\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cost);
    const SimRun r =
        Sim("--scene " + Data("flat.json") + " --frames 120 --input " + input +
            " --set Hero:PlayerShooting.takesEnergy=" + std::to_string(c.cost) +
            " --watch Hero:FenechStats.energy.currentVal --watch Hero:PlayerShooting.shootingRate"
            " --watch Hero:PlayerShooting.shootingOffset");
    const double energy = r.Number(0, "Hero:FenechStats.energy.currentVal");
    ASSERT_EQ(energy, 50);
    const std::vector<size_t> shots = r.Changes("Hero:FenechStats.energy.currentVal");
    ASSERT_EQ(shots.size(), static_cast<size_t>(c.shots));
    EXPECT_EQ(shots[0], 10u);
    const auto cooldown =
        static_cast<size_t>(std::ceil(r.Number(0, "Hero:PlayerShooting.shootingRate") / kFrame - 1e-6));
    ASSERT_NE(cooldown,
              static_cast<size_t>(std::ceil(r.Number(0, "Hero:PlayerShooting.shootingOffset") / kFrame)))
        << "the cool-down must differ from the cast for this to tell them apart";
    for (size_t i = 1; i < shots.size(); ++i) EXPECT_EQ(shots[i] - shots[i - 1], cooldown + 1) << i;
    EXPECT_EQ(r.Number(r.lines.size() - 1, "Hero:FenechStats.energy.currentVal"), energy - c.shots * c.cost);
  }
}

// A shot facing left comes out `shootingOffset` after the press, on the left of the hero
// by AddCoord's x (whose sign the shot turns), and flies left at bulletSpeed's x.
TEST(HeroAttackSim, AShotFacingLeftComesOutLeftAfterItsCastAndFliesLeft) {
  const SimRun r = Sim(
      "--scene " + Data("flat.json") + " --frames 60 --input " + Data("shoot_left.txt") +
      " --watch HeroBulletLeft:Transform.position --watch HeroBulletLeft:Rigidbody2D.velocity"
      " --watch Hero:Rigidbody2D.position --watch Hero:PlayerShooting.shootingOffset"
      " --watch Hero:PlayerShooting.AddCoord --watch Hero:PlayerShooting.bulletSpeed"
      " --watch Hero:FenechCharacterController.FacingRight --count HeroBulletLeft --count HeroBulletRight");
  ASSERT_EQ(r.At(20, "Hero:FenechCharacterController.FacingRight"), false);
  const std::vector<size_t> made = r.Changes("HeroBulletLeft:Transform.position");
  ASSERT_FALSE(made.empty());
  const size_t spawn = made[0];
  EXPECT_NEAR((static_cast<double>(spawn) - 20) * kFrame, r.Number(0, "Hero:PlayerShooting.shootingOffset"),
              1e-6);
  const auto& line = r.lines[spawn];
  EXPECT_EQ(line["counts"]["HeroBulletLeft"], 1);
  EXPECT_EQ(line["counts"]["HeroBulletRight"], 0);
  const auto& v = line["values"];
  const auto offset = v["Hero:PlayerShooting.AddCoord"];
  const auto before = r.At(0, "Hero:PlayerShooting.AddCoord");
  EXPECT_LT(offset[0].get<double>(), 0);
  EXPECT_EQ(offset[0].get<double>(), -std::abs(before[0].get<double>()));
  const auto at = v["HeroBulletLeft:Transform.position"], hero = v["Hero:Rigidbody2D.position"];
  EXPECT_NEAR(at[0].get<double>() - hero[0].get<double>(), offset[0].get<double>(), 1e-5);
  EXPECT_NEAR(at[1].get<double>() - hero[1].get<double>(), offset[1].get<double>(), 1e-5);
  const auto speed = v["Hero:PlayerShooting.bulletSpeed"],
             velocity = v["HeroBulletLeft:Rigidbody2D.velocity"];
  EXPECT_EQ(velocity[0].get<double>(), -speed[0].get<double>());
  EXPECT_EQ(velocity[1].get<double>(), speed[1].get<double>());
  // Flying: it moves left from there on.
  const size_t later = spawn + 10;
  EXPECT_LT(r.At(later, "HeroBulletLeft:Transform.position")[0].get<double>(), at[0].get<double>() - 1);
}

}  // namespace
}  // namespace fennec
