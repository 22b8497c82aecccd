/*
 * Drives a test engine frame by frame and checks what the Input system reports for keys, gamepads,
 * touches and the mouse. Events are queued first, engine.Run(1) then plays one frame, and the
 * getters are read after it, so a reading describes the frame just run. Down and up edges last a
 * single frame, which is why several tests write each frame as a short text such as "down held"
 * and compare the whole sequence at the end. The table tests build a new engine for a case, so
 * nothing held in one case reaches the next.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_engine.h"
#include "support/ui_probe.h"

namespace fennec {
namespace {

using K = InputEvent::Kind;

class InputTest : public ::testing::Test {
 protected:
  Input& input() { return *engine->system<Input>(); }
  test::TestEngine engine;
};

// Q is followed through six frames. The press gives down and held together, the next frame held
// alone, the release frame up alone. A press and a release queued for the same frame give both
// edges without held, so a quick tap is not lost.
TEST_F(InputTest, KeysGoDownAreHeldAndComeUpEachInTheirFrame) {
  std::vector<std::string> frames;
  auto frame = [&] {
    engine.Run(1);
    std::string s;
    if (input().GetKeyDown(KeyCode::Q)) s += "down ";
    if (input().GetKey(KeyCode::Q)) s += "held ";
    if (input().GetKeyUp(KeyCode::Q)) s += "up ";
    // Each word was added with a space after it, and the last space is cut off here. A frame
    // without any word is written as "-" so that it still takes its place in the list.
    frames.push_back(s.empty() ? "-" : s.substr(0, s.size() - 1));
  };
  test::QueueKey(*engine, K::KeyDown, "Q");
  frame();
  frame();
  test::QueueKey(*engine, K::KeyUp, "Q");
  frame();
  frame();
  test::QueueKey(*engine, K::KeyDown, "Q");
  test::QueueKey(*engine, K::KeyUp, "Q");
  frame();
  test::QueueKey(*engine, K::KeyDown, "NoSuchKey");  // dropped
  frame();
  EXPECT_EQ(frames, (std::vector<std::string>{"down held", "held", "up", "-", "down up", "-"}));
}

TEST_F(InputTest, NamedInputsReadTheirKeys) {
  struct Case {
    const char* name;
    std::vector<const char*> keys;
    float axis;
    bool button;
  };
  // The two sides of an axis cancel out: A with RightArrow reads -1 + 1 = 0. The button follows
  // the positive side alone, so it is still true in that case, while LeftArrow or S gives -1 and
  // no button. A key that does not belong to the name, or a name that is not known, reads as 0 and
  // false.
  const Case cases[] = {
      {"Horizontal", {"LeftArrow"}, -1, false},
      {"Horizontal", {"D"}, 1, true},
      {"Horizontal", {"A", "RightArrow"}, 0, true},
      {"Vertical", {"S"}, -1, false},
      {"Vertical", {"UpArrow"}, 1, true},
      {"Jump", {"Space"}, 1, true},
      {"Attack", {"J"}, 1, true},
      {"Fire3", {"K"}, 1, true},
      {"Fire3", {"LeftShift"}, 1, true},
      {"Activate", {"E"}, 1, true},
      {"Submit", {"Return"}, 1, true},
      {"Cancel", {"Escape"}, 1, true},
      {"Jump", {"Return"}, 0, false},
      {"Unknown", {"Space"}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.keys.front());
    test::TestEngine e;
    for (const char* k : c.keys) test::QueueKey(*e, K::KeyDown, k);
    e.Run(1);
    const Input& in = *e->system<Input>();
    EXPECT_FLOAT_EQ(in.GetAxis(c.name), c.axis);
    EXPECT_EQ(in.GetButton(c.name), c.button);
    // The keys went down in the one frame that was run, so the down edge and the held state must
    // agree.
    EXPECT_EQ(in.GetButtonDown(c.name), c.button);
  }
}

// One gamepad event, as the window or a timeline gives it.
void QueuePad(Engine& engine, InputEvent::Kind kind, const std::string& name = "", float value = 0,
              int pad = 0) {
  InputEvent e;
  e.kind = kind;
  e.name = name;
  e.value = value;
  // The pad number travels in finger, the same field that holds the button of a mouse event and
  // the finger id of a touch.
  e.finger = pad;
  engine.QueueInput(std::move(e));
}

TEST_F(InputTest, NamedInputsReadThePadAsTheyReadTheKeys) {
  struct Event {
    K kind;
    const char* name;
    float value = 0;
    int pad = 0;
  };
  struct Case {
    const char* what;
    std::vector<Event> events;
    const char* input;
    float axis;
    bool button;
  };
  // The stick values fit a dead zone of 0.2 with the rest stretched over the full range: 0.15
  // reads 0, and 0.6 reads (0.6 - 0.2) / (1 - 0.2) = 0.5. When two sources disagree, the one
  // further from 0 wins: D at 1 beats a stick at -0.6, and a second pad at -1 beats the first at
  // 0.6. Between a d-pad and a stick that are both fully pressed, the d-pad wins.
  const Case cases[] = {
      {"south jumps", {{K::PadButtonDown, "South"}}, "Jump", 1, true},
      {"west attacks", {{K::PadButtonDown, "West"}}, "Attack", 1, true},
      {"north shoots", {{K::PadButtonDown, "North"}}, "Fire3", 1, true},
      {"east cancels", {{K::PadButtonDown, "East"}}, "Cancel", 1, true},
      {"start is the back key", {{K::PadButtonDown, "Start"}}, "Cancel", 1, true},
      {"a second pad counts the same", {{K::PadButtonDown, "South", 0, 1}}, "Jump", 1, true},
      {"south is not the attack", {{K::PadButtonDown, "South"}}, "Attack", 0, false},
      {"d-pad left", {{K::PadButtonDown, "DPadLeft"}}, "Horizontal", -1, false},
      {"d-pad up", {{K::PadButtonDown, "DPadUp"}}, "Vertical", 1, true},
      {"stick full left", {{K::PadAxis, "LeftX", -1}}, "Horizontal", -1, false},
      {"stick down", {{K::PadAxis, "LeftY", -1}}, "Vertical", -1, false},
      {"stick resting a little off centre", {{K::PadAxis, "LeftX", 0.15f}}, "Horizontal", 0, false},
      {"stick half way past the dead zone", {{K::PadAxis, "LeftX", 0.6f}}, "Horizontal", 0.5f, false},
      {"the d-pad over the stick",
       {{K::PadAxis, "LeftX", -1}, {K::PadButtonDown, "DPadRight"}},
       "Horizontal",
       1,
       true},
      {"the key over a lighter stick",
       {{K::KeyDown, "D"}, {K::PadAxis, "LeftX", -0.6f}},
       "Horizontal",
       1,
       true},
      {"the stick of the pad leaning furthest",
       {{K::PadAxis, "LeftX", 0.6f}, {K::PadAxis, "LeftX", -1, 1}},
       "Horizontal",
       -1,
       false},
      {"the right stick moves nothing", {{K::PadAxis, "RightX", 1}}, "Horizontal", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestEngine e;
    for (const Event& ev : c.events) QueuePad(*e, ev.kind, ev.name, ev.value, ev.pad);
    e.Run(1);
    const Input& in = *e->system<Input>();
    EXPECT_FLOAT_EQ(in.GetAxis(c.input), c.axis);
    EXPECT_EQ(in.GetButton(c.input), c.button);
    EXPECT_EQ(in.GetButtonDown(c.input), c.button);
  }
}

TEST_F(InputTest, PadButtonsHaveEdgesAndAnUnpluggedPadLetsGo) {
  std::vector<std::string> frames;
  auto frame = [&] {
    engine.Run(1);
    std::string s;
    if (input().GetButtonDown("Jump")) s += "down ";
    if (input().GetButton("Jump")) s += "held ";
    if (input().GetButtonUp("Jump")) s += "up ";
    if (input().GetKeyDown(KeyCode::Escape)) s += "back ";
    if (input().GetAxis("Horizontal") != 0) s += "leaning ";
    frames.push_back(s.empty() ? "-" : s.substr(0, s.size() - 1));
  };
  QueuePad(*engine, K::PadButtonDown, "South");
  QueuePad(*engine, K::PadAxis, "LeftX", 1);
  frame();
  frame();
  QueuePad(*engine, K::PadButtonUp, "South");
  QueuePad(*engine, K::PadButtonDown, "Start");
  frame();
  QueuePad(*engine, K::PadButtonDown, "South");
  frame();
  // No button-up or axis event comes with the unplugging. South must still get its up edge in this
  // frame and the stick must fall back to 0, or a game would go on moving after the pad is gone.
  QueuePad(*engine, K::PadRemoved);
  frame();
  frame();
  // Plugged in again (the same number): it starts from nothing held.
  QueuePad(*engine, K::PadButtonDown, "South");
  frame();
  EXPECT_EQ(frames, (std::vector<std::string>{"down held leaning", "held leaning", "up back leaning",
                                              "down held leaning", "up", "-", "down held"}));
}

// The keys the hero reads directly (Q blocks, Left Control crouches) and the back key
// are pressed by pad controls too. Each frame's events, then how the key reads in it.
TEST_F(InputTest, PadControlsPressTheKeysTheGameReads) {
  struct Event {
    K kind;
    const char* name = "";
    float value = 0;
    int pad = 0;
  };
  struct Case {
    const char* what;
    KeyCode key;
    // One inner list per frame, in step with reads: the events of frames[i] are queued before
    // frame i, and reads[i] is what the key shows after it. An empty list lets a frame pass
    // without new events.
    std::vector<std::vector<Event>> frames;
    std::vector<std::string> reads;
  };
  // A trigger presses its key strictly above 0.5: 0.4 gives nothing, 0.6 the down edge, 1 held
  // alone, and back at exactly 0.5 the key comes up. When a key and a pad control, or two pads,
  // hold the same KeyCode, the edges belong to the combined state: down with the first holder, up
  // when the last one lets go.
  const Case cases[] = {
      {"the left shoulder is Q",
       KeyCode::Q,
       {{{K::PadButtonDown, "LeftShoulder"}}, {}, {{K::PadButtonUp, "LeftShoulder"}}, {}},
       {"down held", "held", "up", "-"}},
      {"a tap of the shoulder in one frame",
       KeyCode::Q,
       {{{K::PadButtonDown, "LeftShoulder"}, {K::PadButtonUp, "LeftShoulder"}}, {}},
       {"down up", "-"}},
      {"the left trigger is Left Control past half way",
       KeyCode::LeftControl,
       {{{K::PadAxis, "LeftTrigger", 0.4f}},
        {{K::PadAxis, "LeftTrigger", 0.6f}},
        {{K::PadAxis, "LeftTrigger", 1}},
        {{K::PadAxis, "LeftTrigger", 0.5f}}},
       {"-", "down held", "held", "up"}},
      {"a second pad's trigger", KeyCode::LeftControl, {{{K::PadAxis, "LeftTrigger", 1, 1}}}, {"down held"}},
      {"an unplugged pad lets go of its trigger",
       KeyCode::LeftControl,
       {{{K::PadAxis, "LeftTrigger", 1}}, {{K::PadRemoved}}, {}},
       {"down held", "up", "-"}},
      {"the key and the shoulder held together go down and up once",
       KeyCode::Q,
       {{{K::KeyDown, "Q"}},
        {{K::PadButtonDown, "LeftShoulder"}},
        {{K::KeyUp, "Q"}},
        {{K::PadButtonUp, "LeftShoulder"}}},
       {"down held", "held", "held", "up"}},
      {"two pads' triggers: the key stays down until both let go",
       KeyCode::LeftControl,
       {{{K::PadAxis, "LeftTrigger", 1, 0}, {K::PadAxis, "LeftTrigger", 1, 1}},
        {{K::PadAxis, "LeftTrigger", 0, 0}},
        {{K::PadAxis, "LeftTrigger", 0, 1}}},
       {"down held", "held", "up"}},
      {"Start while Escape is held",
       KeyCode::Escape,
       {{{K::KeyDown, "Escape"}},
        {{K::PadButtonDown, "Start"}},
        {{K::KeyUp, "Escape"}},
        {{K::PadButtonUp, "Start"}}},
       {"down held", "held", "held", "up"}},
      {"the right shoulder and trigger are not Q",
       KeyCode::Q,
       {{{K::PadButtonDown, "RightShoulder"}, {K::PadAxis, "RightTrigger", 1}}},
       {"-"}},
      {"nor Left Control",
       KeyCode::LeftControl,
       {{{K::PadButtonDown, "RightShoulder"}, {K::PadAxis, "RightTrigger", 1}}},
       {"-"}},
      {"the shoulder is no crouch", KeyCode::LeftControl, {{{K::PadButtonDown, "LeftShoulder"}}}, {"-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestEngine e;
    // Taken before the first frame and kept for the whole case, so the system must exist once the
    // engine is built and must not move while frames run.
    const Input& in = *e->system<Input>();
    std::vector<std::string> reads;
    for (const std::vector<Event>& events : c.frames) {
      for (const Event& ev : events) {
        if (ev.kind == K::KeyDown || ev.kind == K::KeyUp)
          test::QueueKey(*e, ev.kind, ev.name);
        else
          QueuePad(*e, ev.kind, ev.name, ev.value, ev.pad);
      }
      e.Run(1);
      std::string s;
      if (in.GetKeyDown(c.key)) s += "down ";
      if (in.GetKey(c.key)) s += "held ";
      if (in.GetKeyUp(c.key)) s += "up ";
      reads.push_back(s.empty() ? "-" : s.substr(0, s.size() - 1));
    }
    EXPECT_EQ(reads, c.reads);
  }
}

TEST_F(InputTest, TouchesTurnToYUpAndGoThroughTheirPhases) {
  test::QueuePointer(*engine, K::TouchBegin, 3, 100, 700);  // near the bottom left on 1280 x 720
  engine.Run(1);
  ASSERT_EQ(input().touchCount(), 1);
  EXPECT_EQ(input().GetTouch(0).fingerId, 3);
  EXPECT_EQ(input().GetTouch(0).phase, Input::TouchPhase::Began);
  // Queued points count y down from the top, touches count it up from the bottom: 720 - 700 = 20.
  EXPECT_EQ(input().GetTouch(0).position, (Vector2{100, 20}));
  engine.Run(1);
  EXPECT_EQ(input().GetTouch(0).phase, Input::TouchPhase::Stationary);
  test::QueuePointer(*engine, K::TouchMove, 3, 110, 690);
  test::QueuePointer(*engine, K::TouchBegin, 3, 500, 500);  // the same finger cannot land twice
  test::QueuePointer(*engine, K::TouchMove, 9, 110, 690);   // nor move before landing
  engine.Run(1);
  ASSERT_EQ(input().touchCount(), 1);
  EXPECT_EQ(input().GetTouch(0).phase, Input::TouchPhase::Moved);
  // The move ends at y 720 - 690 = 30, so the step from (100, 20) to (110, 30) is (10, 10). Had
  // the second landing at (500, 500) been accepted, it would show here or in the phase.
  EXPECT_EQ(input().GetTouch(0).deltaPosition, (Vector2{10, 10}));
  test::QueuePointer(*engine, K::TouchEnd, 3, 110, 690);
  engine.Run(1);
  // An ended touch stays in the list for the frame in which it ends, so that a game can see the
  // Ended phase; it is gone one frame later.
  ASSERT_EQ(input().touchCount(), 1);
  EXPECT_EQ(input().GetTouch(0).phase, Input::TouchPhase::Ended);
  engine.Run(1);
  EXPECT_EQ(input().touchCount(), 0);
  EXPECT_TRUE(input().pointerInput().empty());
}

TEST_F(InputTest, MouseButtonsHaveEdgesAndOnlyTheLeftOneIsAPointer) {
  // A height other than 720 shows that the flip follows the current screen: the press at y 30 must
  // read 1000 - 30 = 970 below.
  engine->screen().height = 1000;
  test::QueuePointer(*engine, K::MouseDown, 1, 10, 10);
  test::QueuePointer(*engine, K::MouseDown, 0, 20, 30);
  test::QueuePointer(*engine, K::MouseDown, 7, 20, 30);  // no such button
  engine.Run(1);
  EXPECT_TRUE(input().GetMouseButtonDown(0));
  EXPECT_TRUE(input().GetMouseButton(1));
  EXPECT_FALSE(input().GetMouseButton(7));
  EXPECT_EQ(input().mousePosition(), (Vector2{20, 970}));
  // Three presses were queued, yet one pointer record appears: button 1 changes its own button
  // state and nothing more, and button 7 is dropped.
  ASSERT_EQ(input().pointerInput().size(), 1u);
  EXPECT_EQ(input().pointerInput()[0].pointerId, Input::kMousePointer);
  test::QueuePointer(*engine, K::MouseUp, 0, 40, 30);
  engine.Run(1);
  EXPECT_TRUE(input().GetMouseButtonUp(0));
  EXPECT_FALSE(input().GetMouseButton(0));
  ASSERT_EQ(input().pointerInput().size(), 2u);  // the move to the release point, then the release
  EXPECT_EQ(input().pointerInput()[0].kind, Input::PointerInput::Kind::Move);
  EXPECT_EQ(input().pointerInput()[1].kind, Input::PointerInput::Kind::Up);
}

}  // namespace
}  // namespace fennec
