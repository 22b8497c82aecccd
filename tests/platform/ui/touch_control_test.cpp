/*
 * Drives on-screen controls with simulated fingers and checks what the game would read from
 * VirtualInput. SetUp loads the scene, Finger queues a pointer event, and Frame runs one engine
 * frame and turns the resulting axis and button state into a short string. Events queued between
 * two Frame calls land in the same frame, so the placing of Frame calls decides what counts as
 * simultaneous. Most tests collect these strings and compare the whole sequence, so an extra or
 * missing down or up shows at once.
 */
#include "platform/ui/touch_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/virtual_input.h"
#include "support/allocation_counter.h"
#include "support/test_engine.h"
#include "support/ui_probe.h"

namespace fennec {
namespace {

// The on-screen controls along the bottom: Left (x 0-200), Right (200-400) and Jump
// (1080-1280), each 200 units square.
constexpr const char* kControls = R"({"objects": [
  {"name": "Controls", "components": [{"type": "Canvas"}], "children": [
    {"name": "Left", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [200, 200]},
      {"type": "Image"}, {"type": "TouchControl", "axisName": "Horizontal", "axisValue": -1}]},
    {"name": "Right", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [200, 200],
       "anchoredPosition": [200, 0]},
      {"type": "Image"}, {"type": "TouchControl", "axisName": "Horizontal", "axisValue": 1}]},
    {"name": "Jump", "components": [
      {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [200, 200]},
      {"type": "Image"}, {"type": "TouchControl", "buttonName": "Jump"}]}]}
]})";

// The middle of each control: Jump spans 1080 to 1280, so 1180. On a screen 720 high, y 620 from
// the top is 100 above the bottom edge.
constexpr float kLeftX = 100, kRightX = 300, kJumpX = 1180, kY = 620;  // screen, from the top

class TouchControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::LoadSceneText(*engine, kControls).empty());
    input = engine->system<VirtualInput>();
  }
  void Finger(InputEvent::Kind kind, int finger, float x) {
    test::QueuePointer(*engine, kind, finger, x, kY);
  }
  // Runs a frame and notes what the game would read in it.
  std::string Frame() {
    engine.Run(1);
    // The cast cuts off fractions, so an axis at 0.9 would read as h=0; the controls here give -1,
    // 0 or 1.
    std::string s = "h=" + std::to_string(static_cast<int>(input->GetAxis("Horizontal")));
    if (input->GetButtonDown("Jump")) s += " down";
    if (input->GetButton("Jump")) s += " held";
    if (input->GetButtonUp("Jump")) s += " up";
    return s;
  }
  test::TestEngine engine;
  VirtualInput* input = nullptr;
};

TEST_F(TouchControlTest, HoldingRightWhileTappingJumpKeepsBoth) {
  using K = InputEvent::Kind;
  std::vector<std::string> frames;
  Finger(K::TouchBegin, 0, kRightX);
  frames.push_back(Frame());
  Finger(K::TouchBegin, 1, kJumpX);
  frames.push_back(Frame());
  frames.push_back(Frame());
  Finger(K::TouchEnd, 1, kJumpX);
  frames.push_back(Frame());
  // 300 + 150 = 450, which is 50 past Right's edge at 400.
  Finger(K::TouchMove, 0, kRightX + 150);  // the finger slides off the button: still held
  frames.push_back(Frame());
  Finger(K::TouchEnd, 0, kRightX + 150);
  frames.push_back(Frame());
  EXPECT_EQ(frames, (std::vector<std::string>{"h=1", "h=1 down held", "h=1 held", "h=1 up", "h=1", "h=0"}));
}

TEST_F(TouchControlTest, LettingGoOfOneDirectionKeepsTheOtherAndTwoFingersOnOneControlNeedBothLifted) {
  using K = InputEvent::Kind;
  std::vector<std::string> frames;
  Finger(K::TouchBegin, 0, kRightX);
  // Opposite directions held together do not add up to 0: the reading expected is -1, that of
  // Left, which was pressed second.
  Finger(K::TouchBegin, 1, kLeftX);
  frames.push_back(Frame());
  Finger(K::TouchEnd, 0, kRightX);
  frames.push_back(Frame());
  Finger(K::TouchBegin, 2, kJumpX);
  // 1230 still lies on Jump (1080 to 1280), so fingers 2 and 3 hold the same control. Lifting
  // finger 2 must leave it held, with no up until finger 3 lifts.
  Finger(K::TouchBegin, 3, kJumpX + 50);
  frames.push_back(Frame());
  Finger(K::TouchEnd, 2, kJumpX);
  frames.push_back(Frame());
  Finger(K::TouchEnd, 3, kJumpX + 50);
  Finger(K::TouchEnd, 1, kLeftX);
  frames.push_back(Frame());
  EXPECT_EQ(frames, (std::vector<std::string>{"h=-1", "h=-1", "h=-1 down held", "h=-1 held", "h=0 up"}));
}

TEST_F(TouchControlTest, HidingTheControlsLetsGoAndTheLiftThatFollowsChangesNothing) {
  using K = InputEvent::Kind;
  Finger(K::TouchBegin, 0, kJumpX);
  Finger(K::TouchBegin, 1, kRightX);
  EXPECT_EQ(Frame(), "h=1 down held");
  // Both fingers are still down here, so the release has to come from the control being hidden and
  // not from a touch event.
  engine->Find("Controls")->SetActive(false);
  EXPECT_EQ(Frame(), "h=0 up");
  engine->FindIncludingInactive("Controls")->SetActive(true);
  // Hiding already released these presses. The late lifts land on visible controls again and must
  // not produce a second up.
  Finger(K::TouchEnd, 0, kJumpX);
  Finger(K::TouchEnd, 1, kRightX);
  EXPECT_EQ(Frame(), "h=0");
  // A fresh touch works as usual, so the hiding left no stale press behind.
  Finger(K::TouchBegin, 0, kJumpX);
  EXPECT_EQ(Frame(), "h=0 down held");
}

TEST_F(TouchControlTest, FramesWithFingersHeldAllocateNothing) {
  Finger(InputEvent::Kind::TouchBegin, 0, kRightX);
  Finger(InputEvent::Kind::TouchBegin, 1, kJumpX);
  // Lets the touches arrive and any first-time allocations happen before counting starts.
  engine.Run(3);
  test::AllocationCounter count;
  engine.Run(10);
  EXPECT_EQ(count.allocations(), 0u);
  // Shows that the finger was still held during the counted frames, so they did not measure an
  // idle scene.
  EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), 1);
}

}  // namespace
}  // namespace fennec
