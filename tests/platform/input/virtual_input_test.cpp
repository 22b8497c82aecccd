/*
 * Checks the layer of buttons and axes that code or queued events set by name, and how it combines
 * with real keys. The VirtualButton and VirtualAxis getters read this layer alone, while GetButton
 * and GetAxis also take in the keyboard. Changes come in as queued events or as direct calls
 * between frames, and either way the tests read them after the next engine.Run(1). An edge lasts
 * for that one frame.
 */
#include "platform/input/virtual_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_engine.h"
#include "support/ui_probe.h"

namespace fennec {
namespace {

class VirtualInputTest : public ::testing::Test {
 protected:
  // What the game reads of `name` during one frame.
  std::string Frame(const char* name = "Jump") {
    // The frame runs before the reading, so each call moves the engine on by one frame, whatever
    // name is asked for.
    engine.Run(1);
    std::string s;
    if (input().VirtualButtonDown(name)) s += "down ";
    if (input().VirtualButton(name)) s += "held ";
    if (input().VirtualButtonUp(name)) s += "up ";
    return s.empty() ? "-" : s.substr(0, s.size() - 1);
  }
  VirtualInput& input() { return *engine->system<VirtualInput>(); }
  void Queue(InputEvent::Kind kind, const char* name, float value = 0) {
    InputEvent e;
    e.kind = kind;
    e.name = name;
    e.value = value;
    engine->QueueInput(e);
  }
  test::TestEngine engine;
};

TEST_F(VirtualInputTest, APressAndAReleaseGiveOneDownEdgeAndOneUpEdge) {
  using K = InputEvent::Kind;
  std::vector<std::string> frames;
  Queue(K::ButtonDown, "Jump");
  frames.push_back(Frame());
  Queue(K::ButtonDown, "Jump");  // pressing a held button again is no new press
  frames.push_back(Frame());
  frames.push_back(Frame());
  Queue(K::ButtonUp, "Jump");
  frames.push_back(Frame());
  Queue(K::ButtonUp, "Jump");
  frames.push_back(Frame());
  // Pressed and released within one frame: both edges, never held.
  Queue(K::ButtonDown, "Jump");
  Queue(K::ButtonUp, "Jump");
  frames.push_back(Frame());
  frames.push_back(Frame());
  // Between frames (code outside the frame loop): the edge belongs to the next frame.
  input().PressButton("Jump");
  // The direct call came after the previous frame had ended, so its down edge must wait for this
  // frame and must not be lost in between.
  frames.push_back(Frame());
  input().ReleaseButton("Jump");
  frames.push_back(Frame());
  EXPECT_EQ(frames, (std::vector<std::string>{"down held", "held", "held", "up", "-", "down up", "-",
                                              "down held", "up"}));
  EXPECT_EQ(Frame("Other"), "-");
}

TEST_F(VirtualInputTest, TheKeyboardAxisCountsOnlyWhileTheVirtualAxisIsZero) {
  struct Step {
    const char* what;
    float virtualAxis;
    bool rightKeyHeld;
    float read;
  };
  const Step steps[] = {
      {"nothing", 0, false, 0},          {"keyboard only", 0, true, 1},
      {"virtual wins", -1, true, -1},    {"a half virtual wins", 0.5f, true, 0.5f},
      {"virtual back to 0", 0, true, 1}, {"key up", 0, false, 0},
  };
  bool held = false;
  // The steps share one engine and build on each other. The virtual axis wins whenever it is not
  // 0, even when the key is stronger: 0.5 against a held key reads 0.5, not 1.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // A key event is queued only when the key changes; between steps the key stays down by itself,
    // as a real one does.
    if (s.rightKeyHeld != held) {
      test::QueueKey(*engine, s.rightKeyHeld ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp,
                     "RightArrow");
      held = s.rightKeyHeld;
    }
    // Sent in each step, also with 0, since the axis keeps its last value until it is set again.
    Queue(InputEvent::Kind::Axis, "Horizontal", s.virtualAxis);
    engine.Run(1);
    EXPECT_FLOAT_EQ(input().GetAxis("Horizontal"), s.read);
    EXPECT_FLOAT_EQ(input().VirtualAxis("Horizontal"), s.virtualAxis);
  }
}

TEST_F(VirtualInputTest, ButtonsCountFromEitherLayer) {
  test::QueueKey(*engine, InputEvent::Kind::KeyDown, "Space");
  engine.Run(1);
  EXPECT_TRUE(input().GetButtonDown("Jump"));
  EXPECT_TRUE(input().GetButton("Jump"));
  EXPECT_FALSE(input().VirtualButton("Jump"));
  // The virtual press and the key's release fall into the same frame. The layers keep their own
  // edges, so down, up and held are all true at once, unlike a key and a pad control on one
  // KeyCode, which share a single pair of edges.
  input().PressButton("Jump");
  test::QueueKey(*engine, InputEvent::Kind::KeyUp, "Space");
  engine.Run(1);
  EXPECT_TRUE(input().GetButtonDown("Jump"));  // the virtual press
  EXPECT_TRUE(input().GetButtonUp("Jump"));    // the key's release
  EXPECT_TRUE(input().GetButton("Jump"));
}

TEST_F(VirtualInputTest, ReleasingAllClearsHeldButtonsWithTheirUpEdgesAndZeroesTheAxes) {
  input().PressButton("Jump");
  input().PressButton("Attack");
  input().SetAxis("Horizontal", 1);
  input().SetAxis("Vertical", -1);
  engine.Run(1);
  // The buttons and axes were already in force for a full frame, so this must act as a real
  // release: the next frame shows up edges and no new down edges, and both axes read 0.
  input().ReleaseAll();
  engine.Run(1);
  for (const char* b : {"Jump", "Attack"}) {
    SCOPED_TRACE(b);
    EXPECT_FALSE(input().VirtualButton(b));
    EXPECT_TRUE(input().VirtualButtonUp(b));
    EXPECT_FALSE(input().VirtualButtonDown(b));
  }
  EXPECT_FLOAT_EQ(input().VirtualAxis("Horizontal"), 0);
  EXPECT_FLOAT_EQ(input().VirtualAxis("Vertical"), 0);
  engine.Run(1);
  // The up edges made by ReleaseAll also end after one frame.
  EXPECT_FALSE(input().VirtualButtonUp("Jump"));
}

}  // namespace
}  // namespace fennec
