/*
 * Checks the writer against the parser: what InputTimelineWriter puts in a file must read back
 * through InputTimeline::Parse as the same timeline. RoundTrip does this for a whole timeline, and
 * ExpectSameEvents compares the events of one frame. The other tests cover what cannot be written:
 * an event that has no valid line is skipped and counted while the rest go on, whereas a failing
 * file makes Open, Flush or Close return false with the reason in error().
 */
#include "platform/input/input_timeline_writer.h"

#include <gtest/gtest.h>

#include "platform/services/file_system.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// The marker takes the place of a file that cannot be read, so a comparison fails with a readable
// text and not on an empty optional.
std::string Text(const std::filesystem::path& file) { return ReadFile(file).value_or("<unreadable>"); }

// Every event of `from` written back through the writer, read again.
InputTimeline RoundTrip(const InputTimeline& from, const std::filesystem::path& file) {
  InputTimelineWriter writer;
  EXPECT_TRUE(writer.Open(file)) << writer.error();
  writer.Comment("made by a test\nover two lines");
  for (int64_t f = 0; f <= from.lastFrame(); ++f) {
    // Within a frame the screen goes first, then values, calls and events. The order inside each
    // list is kept, but how the kinds were mixed in the source text is not, since the timeline
    // stores them apart.
    if (const auto* size = from.ScreenAt(f)) writer.Screen(f, size->width, size->height);
    if (const auto* writes = from.WritesAt(f)) {
      for (const auto& w : *writes) writer.Write(f, w);
    }
    if (const auto* calls = from.CallsAt(f)) {
      for (const auto& c : *calls) writer.Call(f, c);
    }
    if (const auto* events = from.EventsAt(f)) writer.Events(f, *events);
    EXPECT_TRUE(writer.Flush()) << writer.error();
  }
  EXPECT_TRUE(writer.Close()) << writer.error();
  // A skipped event would still leave a file that parses, so the loss has to be caught here.
  EXPECT_EQ(writer.skipped(), 0u);
  std::string error;
  auto back = InputTimeline::Parse(Text(file), error);
  EXPECT_TRUE(back) << error << "\n" << Text(file);
  // A function that returns a value cannot use ASSERT, so the checks above do not stop it. After a
  // failed parse the empty timeline keeps the code from dereferencing nothing, and the caller's
  // own comparisons fail as well.
  return back ? std::move(*back) : InputTimeline{};
}

void ExpectSameEvents(const std::vector<InputEvent>& a, const std::vector<InputEvent>& b) {
  // Leaves this function before the loop could index past the end of the shorter list; the caller
  // still goes on to its next frame.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a[i].kind, b[i].kind);
    EXPECT_EQ(a[i].name, b[i].name);
    EXPECT_EQ(a[i].value, b[i].value);  // exactly: the replay must step the same
    EXPECT_EQ(a[i].finger, b[i].finger);
    EXPECT_EQ(a[i].position, b[i].position);
  }
}

TEST(InputTimelineWriter, AHandMadeTimelineOfTouchesPadsAndValuesRoundTrips) {
  std::string error;
  // Values such as 650.3333, 719.9999 and 1e-3 have no exact binary form, so they come back equal
  // only if the writer gives enough digits. Pad events appear with and without a pad number, up to
  // pad 7.
  const auto made = InputTimeline::Parse(R"(
0  key.down RightArrow
0  touch.begin 0 640.25 359.875
1  touch.begin 1 0.1 719.9999        # a second finger while the first is down
2  touch.move 0 650.3333 361.5
3  touch.end 1 0.1 719.9999
3  touch.end 0 650.3333 361.5
4  mouse.down 2 1 2
4  mouse.move 1e-3 7
4  mouse.up 2 1e-3 7
5  pad.button.down South
5  pad.button.down DPadLeft 3
6  pad.axis LeftX -0.731
6  pad.axis RightTrigger 0.1 7
7  pad.unplug
7  pad.unplug 3
8  button.down Jump
8  axis Horizontal 0.6
9  screen 1920 1080
9  set Crystal (1):SpriteRenderer.color="#FF0000"
9  call Hero:Creature.Strike(2.5, 3, 0, "a (bracket), a # and a :")
10 key.up RightArrow
)",
                                         error);
  ASSERT_TRUE(made) << error;
  test::TempDir dir;
  const InputTimeline back = RoundTrip(*made, dir.path() / "back.txt");
  EXPECT_EQ(back.lastFrame(), made->lastFrame());
  for (int64_t f = 0; f <= made->lastFrame(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    // Both sides must be null or neither, so after this line one test of the pointer is enough for
    // the two dereferences.
    ASSERT_EQ(back.EventsAt(f) == nullptr, made->EventsAt(f) == nullptr);
    if (made->EventsAt(f) != nullptr) ExpectSameEvents(*made->EventsAt(f), *back.EventsAt(f));
  }
  ASSERT_NE(back.ScreenAt(9), nullptr);
  EXPECT_EQ(back.ScreenAt(9)->width, 1920);
  EXPECT_EQ(back.ScreenAt(9)->height, 1080);
  ASSERT_NE(back.WritesAt(9), nullptr);
  EXPECT_EQ(back.WritesAt(9)->front().member.ToString(), "Crystal (1):SpriteRenderer.color");
  EXPECT_EQ(back.WritesAt(9)->front().value, "#FF0000");
  ASSERT_NE(back.CallsAt(9), nullptr);
  EXPECT_EQ(back.CallsAt(9)->front().operation.ToString(), "Hero:Creature.Strike");
  EXPECT_EQ(back.CallsAt(9)->front().args, made->CallsAt(9)->front().args);
  // The comment stays one line, and the reader skips it.
  EXPECT_TRUE(Text(dir.path() / "back.txt").starts_with("# made by a test over two lines\n"));
}

InputEvent Event(InputEvent::Kind kind, std::string name, int finger = 0) {
  InputEvent e;
  e.kind = kind;
  e.name = std::move(name);
  e.finger = finger;
  return e;
}

TEST(InputTimelineWriter, EventsWithoutWordsAreLeftOutAndCounted) {
  // Each of these five would give a line the parser refuses or misreads: F13 is no known key name,
  // a space splits a name into two words, # starts a comment, mouse buttons end at 2, and kMaxPads
  // is itself past the last pad number.
  const InputEvent unknownKey = Event(InputEvent::Kind::KeyDown, "F13");
  const InputEvent spacedButton = Event(InputEvent::Kind::ButtonDown, "Two words");
  const InputEvent hashAxis = Event(InputEvent::Kind::Axis, "Ax#is");
  const InputEvent fourthMouseButton = Event(InputEvent::Kind::MouseDown, "", 3);
  const InputEvent farPad = Event(InputEvent::Kind::PadButtonDown, "South", InputTimeline::kMaxPads);
  const InputEvent key = Event(InputEvent::Kind::KeyUp, "Q");
  for (const InputEvent& e : {unknownKey, spacedButton, hashAxis, fourthMouseButton, farPad})
    EXPECT_EQ(TimelineEventText(e), "") << e.name;

  test::TempDir dir;
  InputTimelineWriter writer;
  ASSERT_TRUE(writer.Open(dir.path() / "t.txt")) << writer.error();
  writer.Events(12, {unknownKey, key, spacedButton, hashAxis, fourthMouseButton, farPad});
  ASSERT_TRUE(writer.Close()) << writer.error();
  EXPECT_EQ(writer.skipped(), 5u);
  // The valid key stands second in the list, after a skipped event and before four more, so a skip
  // neither ends the frame nor leaves a blank line.
  EXPECT_EQ(Text(dir.path() / "t.txt"), "12 key.up Q\n");
}

TEST(InputTimelineWriter, AFailedWriteIsAnError) {
  {
    InputTimelineWriter writer;
    EXPECT_FALSE(writer.Open("/no/such/folder/t.txt"));
    EXPECT_NE(writer.error().find("/no/such/folder/t.txt: cannot be written"), std::string::npos)
        << writer.error();
  }
  // A full device takes the bytes into the buffer and fails on the way out.
  InputTimelineWriter writer;
  // This Linux device can be opened, but writes to it fail for lack of space. The failure
  // therefore shows at Flush and not at Open or Events.
  ASSERT_TRUE(writer.Open("/dev/full")) << writer.error();
  writer.Events(0, {Event(InputEvent::Kind::KeyDown, "A")});
  EXPECT_FALSE(writer.Flush());
  EXPECT_NE(writer.error().find("/dev/full: cannot be written"), std::string::npos) << writer.error();
  writer.Events(1, {Event(InputEvent::Kind::KeyUp, "A")});
  EXPECT_FALSE(writer.Close()) << "a failure stays a failure";
}

}  // namespace
}  // namespace fennec
