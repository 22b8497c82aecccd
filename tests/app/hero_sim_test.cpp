#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/fennec_run.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// The hero's movement checked from outside, through `fennec sim`, on the scenes of
// tests/data/hero built from the game's template hero. The numbers are worked out from
// the body the template gives the hero: 1 kg, gravity scale 3, physics steps of 0.02 s,
// a force acting for one step.
constexpr double kStep = 0.02;
constexpr double kFall = 9.81 * 3 * kStep;  // m/s gravity takes in one step
double SpeedAfterForce(double force) { return force * kStep - kFall; }
double Apex(double v) {  // the climb of a body leaving at v, step by step
  double h = 0;
  for (; v > 0; v -= kFall) h += v * kStep;
  return h;
}

std::string Data(const std::string& file) { return std::string(FENNEC_TEST_DATA_DIR) + "/hero/" + file; }

using test::SimRun;
SimRun Sim(const std::string& args) { return test::RunSim(args); }
using test::Timeline;

TEST(HeroSim, TheGroundJumpLeavesAtTheForceOfOneStepAndReachesItsApex) {
  const SimRun r = Sim("--scene " + Data("flat.json") + " --frames 60 --input " + Data("jump.txt") +
                       " --watch Hero:Rigidbody2D.velocity.y --watch Hero:Rigidbody2D.position.y");
  ASSERT_EQ(r.lines.size(), 60u);
  const auto v = r.Series("Hero:Rigidbody2D.velocity.y"), y = r.Series("Hero:Rigidbody2D.position.y");
  const double rest = y[9];
  EXPECT_NEAR(*std::max_element(v.begin(), v.end()), SpeedAfterForce(400), 1e-4);               // 7.4114
  EXPECT_NEAR(*std::max_element(y.begin(), y.end()) - rest, Apex(SpeedAfterForce(400)), 1e-3);  // 1.0088
  EXPECT_NEAR(y.back(), rest, 0.01) << "landed";
}

// The second jump starts from no vertical speed whether the hero still rises or already
// falls; the third press adds nothing, so from the second jump's peak the speed only falls
// until the landing (frames without a physics step repeat it).
TEST(HeroSim, TheDoubleJumpGivesTheSameSpeedRisingOrFalling) {
  for (const char* input : {"double_jump_rising.txt", "double_jump_falling.txt"}) {
    SCOPED_TRACE(input);
    const SimRun r = Sim("--scene " + Data("flat.json") + " --frames 90 --input " + Data(input) +
                         " --watch Hero:Rigidbody2D.velocity.y");
    const auto v = r.Series("Hero:Rigidbody2D.velocity.y");
    const auto peak = std::max_element(v.begin(), v.end());
    EXPECT_NEAR(*peak, SpeedAfterForce(700), 1e-4);  // 13.4114
    for (auto it = peak + 1; it != v.end() && *it != 0; ++it) EXPECT_LE(*it, *(it - 1)) << it - v.begin();
  }
}

// The speed table, full input to the right: running at m_MaxSpeed, crouching at 0.36 of
// it, attacking on the ground at 3, blocking on the ground not at all, and in the air,
// blocking or not, at full speed. A pad crouches on its left trigger and blocks on its
// left shoulder.
TEST(HeroSim, TheRunSpeedFollowsCrouchAttackBlockAndAir) {
  struct Case {
    const char* what;
    std::string events, set;
    bool inTheAir;
    double speed;
  };
  const Case cases[] = {
      {"run", "0 axis Horizontal 1\n", "", false, 10},
      {"crouch", "0 axis Horizontal 1\n0 key.down LeftControl\n", "", false, 3.6},
      {"attacking", "0 axis Horizontal 1\n", " --set Hero:FenechCharacterController.attacking=true", false,
       3},
      {"block", "0 axis Horizontal 1\n0 key.down Q\n", "", false, 0},
      {"air", "0 axis Horizontal 1\n10 button.down Jump\n", "", true, 10},
      {"block in the air", "0 axis Horizontal 1\n10 button.down Jump\n14 key.down Q\n", "", true, 10},
      {"crouch on a pad's left trigger", "0 axis Horizontal 1\n0 pad.axis LeftTrigger 0.8\n", "", false, 3.6},
      {"a trigger short of half way", "0 axis Horizontal 1\n0 pad.axis LeftTrigger 0.4\n", "", false, 10},
      {"block on a pad's left shoulder", "0 axis Horizontal 1\n0 pad.button.down LeftShoulder\n", "", false,
       0},
      {"the shoulder let go",
       "0 axis Horizontal 1\n0 pad.button.down LeftShoulder\n10 pad.button.up LeftShoulder\n", "", false, 10},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SimRun r =
        Sim("--scene " + Data("flat.json") + " --frames 24 --input " + Timeline(dir, "t.txt", c.events) +
            c.set + " --watch Hero:Rigidbody2D.velocity.x --watch Hero:FenechCharacterController.isGrounded");
    EXPECT_NEAR(r.Number(23, "Hero:Rigidbody2D.velocity.x"), c.speed, 1e-4);
    EXPECT_EQ(r.lines[23]["values"]["Hero:FenechCharacterController.isGrounded"], !c.inTheAir);
  }
}

// In the roots: W climbs at 6 m/s, S down at 6, neither drifts up at 1; the velocity is set
// each step and gravity takes its share during the next, so the body moves at v less
// 0.59 m/s.
TEST(HeroSim, TheRootsClimbAtSixEitherWayAndDriftUpAtOne) {
  struct Case {
    const char* what;
    std::string events;
    double speed;
  };
  const Case cases[] = {{"W", "0 key.down W\n", 6}, {"S", "0 key.down S\n", -6}, {"neither", "", 1}};
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SimRun r = Sim("--scene " + Data("roots.json") + " --frames 40 --input " +
                         Timeline(dir, "t.txt", c.events + "39 key.up A\n") +
                         " --watch Hero:Rigidbody2D.velocity --watch Hero:Rigidbody2D.position.y"
                         " --watch Hero:Animator.parameters.Climb");
    const auto& last = r.lines.back()["values"];
    EXPECT_NEAR(last["Hero:Rigidbody2D.velocity"][0].get<double>(), 0, 1e-6);
    EXPECT_NEAR(last["Hero:Rigidbody2D.velocity"][1].get<double>(), c.speed, 1e-5);
    EXPECT_EQ(last["Hero:Animator.parameters.Climb"], true);
    // 30 frames of 1/60 s hold 25 steps.
    const double moved =
        r.Number(39, "Hero:Rigidbody2D.position.y") - r.Number(9, "Hero:Rigidbody2D.position.y");
    EXPECT_NEAR(moved, 25 * kStep * (c.speed - kFall), 0.03 * std::abs(c.speed - kFall) + 1e-3);
  }
}

// Down on the one-way platform switches its shape off; it comes back only once the hero
// is out of its place (the platform's bottom at 1.85 m, the hero 1.2 m tall), and the
// hero lands on the floor below.
TEST(HeroSim, TheOneWayPlatformLetsTheHeroDropAndComesBackBehindIt) {
  test::TempDir dir;
  const SimRun r = Sim("--scene " + Data("one_way.json") + " --frames 90 --input " +
                       Timeline(dir, "down.txt", "20 axis Vertical -1\n22 axis Vertical 0\n") +
                       " --watch Platform:BoxCollider2D.enabled --watch Hero:Rigidbody2D.position.y"
                       " --watch Platform:SwipeDown.isTouched");
  const auto y = r.Series("Hero:Rigidbody2D.position.y");
  size_t off = 0, back = 0;
  for (size_t f = 0; f < r.lines.size(); ++f) {
    const bool on = r.lines[f]["values"]["Platform:BoxCollider2D.enabled"];
    if (!on && off == 0) off = f;
    if (on && off != 0 && back == 0) back = f;
  }
  ASSERT_EQ(off, 20u) << "down is read in the frame it comes";
  EXPECT_NEAR(y[19], 2.755, 0.01) << "stood on it";
  EXPECT_EQ(r.lines[19]["values"]["Platform:SwipeDown.isTouched"], true);
  ASSERT_GT(back, off);
  EXPECT_LT(y[back - 1] + 0.6, 1.85 + 0.01) << "clear of the platform before it closed";
  EXPECT_GT(y[back - 2] + 0.6, 1.85) << "and not long before";
  EXPECT_NEAR(y.back(), 0.605, 0.01) << "on the floor";
}

// From the floor under the one-way platform a jump and a double jump carry the hero up
// through it (its bottom at 1.85 m, the hero 1.2 m tall, so a solid one would stop the
// first jump's head at 0.65 m) and it lands on top.
TEST(HeroSim, TheHeroJumpsUpThroughTheOneWayPlatformAndLandsOnIt) {
  test::TempDir dir;
  const SimRun r = Sim("--scene " + Data("one_way.json") + " --frames 150 --input " +
                       Timeline(dir, "up.txt",
                                "1 set Hero:Transform.position=[0,0.605,0]\n20 button.down Jump\n"
                                "21 button.up Jump\n36 button.down Jump\n37 button.up Jump\n") +
                       " --watch Hero:Rigidbody2D.position.y --watch Platform:BoxCollider2D.enabled"
                       " --watch Hero/Rig/GroundCheck:GroundChecker.isGrounded --every 1");
  const auto y = r.Series("Hero:Rigidbody2D.position.y");
  EXPECT_NEAR(y[19], 0.605, 0.01) << "stood on the floor";
  EXPECT_GT(*std::max_element(y.begin(), y.end()), 2.755 + 1) << "went up through it";
  EXPECT_NEAR(y.back(), 2.755, 0.01) << "and stands on it";
  for (const auto& l : r.lines) EXPECT_EQ(l["values"]["Platform:BoxCollider2D.enabled"], true);
  // Rising through the platform is not standing on it: no ground under the feet (and so no
  // jump) once they are clear of the floor, until the hero has come up out of it.
  const size_t apex = static_cast<size_t>(std::max_element(y.begin(), y.end()) - y.begin());
  for (size_t f = 20; f < apex; ++f) {
    if (y[f] > 0.605 + 0.5) {
      EXPECT_EQ(r.lines[f]["values"]["Hero/Rig/GroundCheck:GroundChecker.isGrounded"], false) << f;
    }
  }
}

// The spring pad flings the stone that falls into it by playing the stone's clip: an arc
// from the pad (3, 0.25) over to the ledge (8, 2.25) in 1 s, keyed every 0.25 s on the
// parabola y = 0.25 + 9t - 7t² with x = 3 + 5t. Each frame shows the clip's pose, the
// body goes at the clip's speed, and the stone, left at its last key, stays on the ledge
// (its top at 2, Box2D's skin keeping the box 0.015 m above it).
TEST(HeroSim, TheSpringPadFlingsTheStoneAlongItsClipOntoTheLedge) {
  const SimRun r = Sim("--scene " + Data("stone_throw.json") +
                       " --frames 240 --watch Stone:Transform.position --watch Stone:Rigidbody2D.velocity"
                       " --watch Stone:Animation.isPlaying");
  auto at = [&](size_t frame, int axis) {
    return r.lines.at(frame)["values"]["Stone:Transform.position"][axis].get<double>();
  };
  size_t start = 0;
  while (start < r.lines.size() && r.lines[start]["values"]["Stone:Animation.isPlaying"] != true) ++start;
  ASSERT_LT(start + 60, r.lines.size()) << "the clip plays";
  EXPECT_NEAR(at(start - 1, 0), 3, 1e-4) << "it lay on the pad";
  const std::pair<int, double> keys[] = {{15, 2.0625}, {30, 3}, {45, 3.0625}, {60, 2.25}};
  for (const auto& [frames, y] : keys) {  // the clip's first advance is in the frame it starts
    SCOPED_TRACE(frames);
    EXPECT_NEAR(at(start + frames - 1, 1), y, 1e-4);
  }
  for (size_t f = start; f < start + 59; ++f) {
    const double t = static_cast<double>(f - start + 1) / 60;
    EXPECT_NEAR(at(f, 0), 3 + 5 * t, 1e-4) << f;
    EXPECT_NEAR(r.lines[f]["values"]["Stone:Rigidbody2D.velocity"][0].get<double>(), 5, 1e-4) << f;
  }
  EXPECT_EQ(r.lines[start + 59]["values"]["Stone:Animation.isPlaying"], false) << "it ends at 1 s";
  for (size_t f = start + 59; f < r.lines.size(); ++f) {
    EXPECT_NEAR(at(f, 0), 8, 1e-4) << f;
    EXPECT_NEAR(at(f, 1), 2.265, 0.016) << f;
  }
  EXPECT_NEAR(at(r.lines.size() - 1, 1), 2.265, 1e-3) << "resting on the ledge";
}

// The sword's reach and the push test sit on the side the hero faces.
TEST(HeroSim, TheWeaponChildSitsOnTheFacingSide) {
  test::TempDir dir;
  const SimRun r = Sim(
      "--scene " + Data("flat.json") + " --frames 60 --input " +
      Timeline(dir, "turn.txt",
               "0 axis Horizontal -1\n3 axis Horizontal 0\n30 axis Horizontal 1\n33 axis Horizontal 0\n") +
      " --watch Hero/Rig/WeaponTrigger:Transform.position.x --watch Hero/Rig/PushCheck:Transform.position.x"
      " --watch Hero:Transform.position.x --watch Hero:FenechCharacterController.FacingRight");
  for (size_t frame : {20u, 59u}) {
    SCOPED_TRACE(frame);
    const auto& v = r.lines[frame]["values"];
    const double side = v["Hero:FenechCharacterController.FacingRight"] == true ? 1 : -1;
    EXPECT_EQ(side, frame == 20 ? -1 : 1);
    const double x = v["Hero:Transform.position.x"];
    EXPECT_NEAR(v["Hero/Rig/WeaponTrigger:Transform.position.x"].get<double>() - x, 0.6 * side, 1e-4);
    EXPECT_NEAR(v["Hero/Rig/PushCheck:Transform.position.x"].get<double>() - x, 0.45 * side, 1e-4);
  }
}

// An adventure death on game time at half speed: the hero is gone 0.5 s after it died,
// the cover then fades for a second of real time (half a second of game time) and the
// try-again panel opens 1.5 s after the death, with the game stopped.
TEST(HeroSim, TheAdventureDeathTakesOneAndAHalfSecondsOfGameTime) {
  const SimRun r = Sim("--scene " + Data("adventure_death.json") +
                       " --frames 240 --watch Time:timeScale --watch Hero:Transform.localScale"
                       " --watch UI/TryAgainPanel:GameObject.active --watch Covers/Plain:Image.color.3");
  double died = -1, hidden = -1, panel = -1;
  for (const auto& l : r.lines) {
    const auto& v = l["values"];
    const double t = l["time"];
    if (died < 0 && v["Time:timeScale"] == 0.5) died = t;
    if (hidden < 0 && v["Hero:Transform.localScale"] == nlohmann::json({0.0, 0.0, 0.0})) hidden = t;
    if (panel < 0 && v["UI/TryAgainPanel:GameObject.active"] == true) panel = t;
  }
  ASSERT_GE(died, 0);
  ASSERT_GE(hidden, 0);
  ASSERT_GE(panel, 0);
  EXPECT_NEAR(hidden - died, 0.5, 1.0 / 60);
  EXPECT_NEAR(panel - died, 1.5, 1.0 / 60);
  const auto& last = r.lines.back();
  EXPECT_EQ(last["values"]["Time:timeScale"], 0);
  EXPECT_EQ(last["time"], panel) << "the game is stopped behind the panel";
  EXPECT_NEAR(last["values"]["Covers/Plain:Image.color.3"].get<double>(), 0.75, 1e-6);
}

}  // namespace
}  // namespace fennec
