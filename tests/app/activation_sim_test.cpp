#include <gtest/gtest.h>

#include <string>

#include "support/fennec_run.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// ActivationLab, driven from outside through `fennec sim`: the hero starts at x 0,
// "Lever1" (remembered as 1) stands at x 4 and shows "Door1" at x 12, which it opens;
// "CheckPoint1" at x 8 saves the run.
constexpr const char* kUsed = "Lever1:ActivateObject.activated";
constexpr const char* kPoint = "Lever1/point:Animator.currentStates";
constexpr const char* kFrozen = "Hero:FenechCharacterController.Freezed";
constexpr const char* kImmortal = "Hero:FenechStats.Immortal";
constexpr const char* kCameraX = "MainCamera:Transform.position.x";
constexpr const char* kCameraY = "MainCamera:Transform.position.y";
constexpr const char* kDoorOpen = "Door1:DoorController.isOpen";
constexpr const char* kLeaf = "Door1/Leaf:Transform.position.y";
constexpr const char* kPulled = "LevelGoals:LevelGoals.LeverArms";

// Walk to the lever (0.6 of full speed for 35 frames), pull it with E (the key of the
// "Activate" button) on frame 60; later walk on to the checkpoint.
constexpr const char* kPull =
    "0  axis Horizontal 0.6\n35 axis Horizontal 0\n60 key.down E\n61 key.up E\n"
    "300 axis Horizontal 0.6\n400 axis Horizontal 0\n";

class ActivationLabSim : public ::testing::Test {
 protected:
  test::SimRun Sim(int frames, const std::string& timeline) {
    std::string args = "--data-dir " + data_.path().string() +
                       " sim --scene ActivationLab --every 1 --frames " + std::to_string(frames);
    if (!timeline.empty()) args += " --input " + test::Timeline(dir_, "input.txt", timeline);
    for (const char* w : {kUsed, kPoint, kFrozen, kImmortal, kCameraX, kCameraY, kDoorOpen, kLeaf, kPulled})
      args += std::string(" --watch '") + w + "'";
    const test::FennecRun r = test::RunFennec(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return {test::JsonLines(r.out)};
  }

  test::TempDir data_, dir_;
};

// The lever pulled with the key turns, the hero stands frozen and cannot be hurt for the
// trip (1 s, then 2 s at the door), the camera goes to the door and comes back, and the
// door opens a second after the lever; a reload with the run saved at the checkpoint
// has the lever on and turned from the first frame, with no trip.
TEST_F(ActivationLabSim, TheLeverOpensTheDoorWithACameraTripAndComesBackSilently) {
  const test::SimRun run = Sim(500, kPull);
  ASSERT_EQ(run.lines.size(), 500u);
  const size_t used = run.First(kUsed, true);
  ASSERT_LT(used, run.lines.size());
  EXPECT_NEAR(static_cast<double>(used), 61, 1) << "the frame after the key went down";
  EXPECT_EQ(run.At(used, kPoint), nlohmann::json::array({"Richag"}));
  EXPECT_EQ(run.At(used - 1, kFrozen), false);

  // Held from the pull to three seconds later (180 frames of 1/60 s).
  const size_t thawed = run.First(kFrozen, false, used);
  EXPECT_NEAR(static_cast<double>(thawed - used), 180, 2);
  for (size_t f = used; f < thawed; ++f) {
    ASSERT_EQ(run.At(f, kFrozen), true) << f;
    ASSERT_EQ(run.At(f, kImmortal), true) << f;
  }
  EXPECT_EQ(run.At(thawed, kImmortal), false);

  // The camera reaches the door's place after the first second and stays there.
  const size_t arrived = run.First(kCameraX, 12.0, used);
  EXPECT_NEAR(static_cast<double>(arrived - used), 60, 2);
  EXPECT_DOUBLE_EQ(run.Number(arrived, kCameraY), 0);
  EXPECT_DOUBLE_EQ(run.Number(thawed - 1, kCameraX), 12);
  // Followed again, it glides back toward the hero standing at x 3.6.
  EXPECT_LT(run.Number(thawed + 10, kCameraX), 12);
  EXPECT_LT(run.Number(299, kCameraX), run.Number(thawed + 10, kCameraX) - 2);

  // The door: marked open with the lever, moving a second later.
  EXPECT_EQ(run.At(used + 2, kDoorOpen), true);
  EXPECT_DOUBLE_EQ(run.Number(used + 55, kLeaf), 2);
  EXPECT_GT(run.Number(used + 120, kLeaf), 4);
  EXPECT_EQ(run.At(499, kPulled), nlohmann::json::array({1}));

  const test::SimRun reload = Sim(200, "");
  ASSERT_EQ(reload.lines.size(), 200u);
  EXPECT_EQ(reload.At(0, kUsed), true);
  EXPECT_EQ(reload.At(199, kPoint), nlohmann::json::array({"Richag"}));
  EXPECT_FALSE(reload.Ever(kFrozen, true)) << "no trip";
  EXPECT_FALSE(reload.Ever(kCameraX, 12.0));
  EXPECT_EQ(reload.At(199, kPulled), nlohmann::json::array({1}));
  EXPECT_GT(reload.Number(199, kLeaf), 4) << "its door opens again";
}

}  // namespace
}  // namespace fennec
