/*
 * Feeds short timeline texts to InputTimeline::Parse and checks what comes back. A line starts
 * with a frame number, and its entry is filed under that frame: input events, values to set and
 * operations to call lie in separate lists, read with EventsAt, WritesAt and CallsAt. When a line
 * is refused, Parse returns an empty result and puts the reason in error. The tests therefore
 * assert the result before they dereference it, and print error when that fails.
 */
#include "platform/input/input_timeline.h"

#include <gtest/gtest.h>

namespace fennec {
namespace {

TEST(InputTimeline, ParsesEveryEventKindWithComments) {
  std::string error;
  const auto t = InputTimeline::Parse(R"(
0   key.down RightArrow        # hold right
45  key.up RightArrow
50  button.down Jump
51  button.up Jump
60  axis Horizontal -1
70  touch.begin 0 640 360
71  touch.move 0 650.5 360
72  touch.end 0 650 360
70  key.down Space
)",
                                      error);
  ASSERT_TRUE(t) << error;
  ASSERT_NE(t->EventsAt(0), nullptr);
  EXPECT_EQ(t->EventsAt(0)->front().kind, InputEvent::Kind::KeyDown);
  EXPECT_EQ(t->EventsAt(0)->front().name, "RightArrow");
  EXPECT_EQ(t->EventsAt(60)->front().value, -1);
  // The last line of the text goes back from frame 72 to 70. Entries are gathered by frame, so
  // Space joins the touch that is already there and comes after it.
  const auto& at70 = *t->EventsAt(70);
  ASSERT_EQ(at70.size(), 2u);  // file order within a frame
  EXPECT_EQ(at70[0].kind, InputEvent::Kind::TouchBegin);
  EXPECT_EQ(at70[0].position, (Vector2{640, 360}));
  EXPECT_EQ(at70[1].name, "Space");
  EXPECT_EQ(t->EventsAt(71)->front().position.x, 650.5f);
  // A frame without events gives a null pointer, not an empty list, so a caller has to test the
  // pointer before the loop.
  EXPECT_EQ(t->EventsAt(1), nullptr);
  // This is the greatest frame in the text, not the frame of its last line, which is 70.
  EXPECT_EQ(t->lastFrame(), 72);
}

TEST(InputTimeline, ParsesMouseButtonsAndMoves) {
  std::string error;
  const auto t = InputTimeline::Parse("3 mouse.down 2 10 20\n3 mouse.move 11 21\n4 mouse.up 0 1 2\n", error);
  ASSERT_TRUE(t) << error;
  const auto& at3 = *t->EventsAt(3);
  ASSERT_EQ(at3.size(), 2u);
  EXPECT_EQ(at3[0].kind, InputEvent::Kind::MouseDown);
  // For a mouse button event, finger holds the button number, and the position follows it on the
  // line. A mouse.move has no button, so its two numbers are x and y.
  EXPECT_EQ(at3[0].finger, 2);
  EXPECT_EQ(at3[1].kind, InputEvent::Kind::MouseMove);
  EXPECT_EQ(at3[1].position, (Vector2{11, 21}));
  EXPECT_EQ(t->EventsAt(4)->front().kind, InputEvent::Kind::MouseUp);
}

TEST(InputTimeline, ParsesGamepadEvents) {
  std::string error;
  const auto t = InputTimeline::Parse(
      "2 pad.button.down South\n2 pad.axis LeftX -0.5\n3 pad.button.up Start\n4 pad.unplug\n", error);
  ASSERT_TRUE(t) << error;
  const auto& at2 = *t->EventsAt(2);
  ASSERT_EQ(at2.size(), 2u);
  EXPECT_EQ(at2[0].kind, InputEvent::Kind::PadButtonDown);
  EXPECT_EQ(at2[0].name, "South");
  EXPECT_EQ(at2[1].kind, InputEvent::Kind::PadAxis);
  EXPECT_EQ(at2[1].name, "LeftX");
  EXPECT_EQ(at2[1].value, -0.5f);
  EXPECT_EQ(t->EventsAt(3)->front().kind, InputEvent::Kind::PadButtonUp);
  EXPECT_EQ(t->EventsAt(4)->front().kind, InputEvent::Kind::PadRemoved);
}

TEST(InputTimeline, SetLinesWriteJsonValuesWhereverTheyHoldSpacesOrHashes) {
  std::string error;
  // A # inside a quoted text belongs to the value, but after the value it starts a comment even
  // with no space before it: "#FF0000" survives whole, while 0.5#the rest is gives 0.5. Spaces are
  // allowed round the equals sign and inside an object name.
  const auto t = InputTimeline::Parse(R"(
# a comment line
3  set Crystal (1):SpriteRenderer.color="#FF0000"   # a colour is no comment
3  set Hero:FenechStats.health.CurrentVal = 10
3  key.down A
7  set UI/Bar:Image.fillAmount=0.5#the rest is
)",
                                      error);
  ASSERT_TRUE(t) << error;
  ASSERT_NE(t->WritesAt(3), nullptr);
  const auto& at3 = *t->WritesAt(3);
  ASSERT_EQ(at3.size(), 2u);
  EXPECT_EQ(at3[0].member.object, "Crystal (1)");
  EXPECT_EQ(at3[0].member.ToString(), "Crystal (1):SpriteRenderer.color");
  EXPECT_EQ(at3[0].value, "#FF0000");
  EXPECT_EQ(at3[0].line, 3);
  // The first dot after the component ends its name; later dots stay in the member, which can so
  // reach into a nested value.
  EXPECT_EQ(at3[1].member.member, "health.CurrentVal");
  EXPECT_EQ(at3[1].value, 10);
  EXPECT_EQ(t->EventsAt(3)->size(), 1u);  // the key is an event, the values are not
  EXPECT_EQ(t->WritesAt(7)->front().value, 0.5);
  EXPECT_EQ(t->WritesAt(4), nullptr);
  // Written values count towards the last frame as well: frame 7 holds a set line and no event.
  EXPECT_EQ(t->lastFrame(), 7);
}

// A call line names an operation and gives its arguments in brackets, JSON values
// apart by commas; the path may hold spaces, brackets and colons of its own.
TEST(InputTimeline, CallLinesCallOperationsWithTheirArguments) {
  std::string error;
  const auto t = InputTimeline::Parse(R"(
2  call Hero:Creature.Heal
2  call Hero:Creature.Heal()
4  call Crystal (1):Creature.Strike(2.5, 3, 0, "a (bracket), a # and a :") # the rest is a comment
6  call UI/Odd: name (2):Creature.Hurt( 4 )
)",
                                      error);
  ASSERT_TRUE(t) << error;
  ASSERT_NE(t->CallsAt(2), nullptr);
  EXPECT_EQ(t->CallsAt(2)->size(), 2u);
  EXPECT_EQ(t->CallsAt(2)->front().operation.ToString(), "Hero:Creature.Heal");
  // The first of the two calls has no brackets at all, and it still gets an empty array and not a
  // JSON null.
  EXPECT_EQ(t->CallsAt(2)->front().args, nlohmann::json::array());
  const auto& strike = t->CallsAt(4)->front();
  EXPECT_EQ(strike.operation.object, "Crystal (1)");
  EXPECT_EQ(strike.operation.member, "Strike");
  // The comma, the brackets, the # and the colon inside the quotes must not split or end anything:
  // there are four arguments, and the comment starts after the closing bracket.
  EXPECT_EQ(strike.args, nlohmann::json::parse(R"([2.5, 3, 0, "a (bracket), a # and a :"])"));
  EXPECT_EQ(strike.line, 4);
  // The path has a colon of its own, so cutting at the first colon would give UI/Odd. The one
  // before the component is the one that counts.
  EXPECT_EQ(t->CallsAt(6)->front().operation.object, "UI/Odd: name (2)");
  EXPECT_EQ(t->CallsAt(6)->front().args, nlohmann::json::array({4}));
  EXPECT_EQ(t->EventsAt(4), nullptr) << "a call is no input event";
  EXPECT_EQ(t->lastFrame(), 6);
}

TEST(InputTimeline, BadLinesAreRefusedWithTheirNumber) {
  const std::pair<std::string, const char*> cases[] = {
      {"x key.down A", "line 1: expected a frame number"},
      {"\n\n-3 key.down A", "line 3: expected a frame number"},
      {"5 key.press A", "unknown event 'key.press'"},
      {"5 key.down Rightarrow", "key.down takes one key name"},
      {"5 key.down", "key.down takes one key name"},
      {"5 axis Horizontal", "axis takes a name and a value"},
      {"5 axis Horizontal nan", "axis takes a name and a value"},
      {"5 touch.begin -1 3 4", "touch.begin takes a finger id"},
      {"5", "expected an event"},
      {"99999999999999999999 key.down A", "expected a frame number"},
      {"5 mouse.down 3 1 1", "mouse.down takes a button (0 left, 1 right, 2 middle)"},
      {"5 mouse.up 0 1", "mouse.up takes a button"},
      {"5 mouse.move 1", "mouse.move takes x y"},
      {"5 pad.button.down A", "pad.button.down takes one pad button (South, East"},
      {"5 pad.button.up", "pad.button.up takes one pad button"},
      {"5 pad.axis LeftX", "pad.axis takes an axis"},
      {"5 pad.axis Wheel 1", "pad.axis takes an axis"},
      {"5 pad.axis LeftY 1.5", "a value from -1 to 1"},
      {"5 pad.unplug 8", "pad.unplug takes a pad number"},
      {"5 pad.unplug 1 2", "pad.unplug takes a pad number"},
      {"5 pad.button.down South -1", "and a pad number, 0 when left out"},
      {"5 pad.axis LeftX 0.5 one", "and a pad number, 0 when left out"},
      {"5 screen 1280", "screen takes a width and a height"},
      {"5 screen 0 720", "screen takes a width and a height"},
      {"5 screen 1280 16385", "each 1 to 16384"},
      {"5 set Hero:Transform.position", "set takes Path:Component.member=value"},
      {"5 set Hero.position=[1,2]", "set: 'Hero.position': expected Path:Component.member"},
      {"5 set Hero:Creature.speed=fast", "set Hero:Creature.speed: the value is not JSON (texts need quotes"},
      {"5 set Hero:Creature.speed=", "the value is not JSON"},
      {"5 set Hero:Creature.ids=" + std::string(600, '[') + std::string(600, ']'),
       "the value: its lists and objects nest more than 512 deep"},
      {"5 set Hero:Stats.health=1", "set Hero:Stats.health: unknown component type 'Stats'"},
      {"5 call Hero:Creature.Hurt(1", "call takes Path:Component.Operation(arguments)"},
      {"5 call Hero.Heal", "call: 'Hero.Heal': expected Path:Component.member"},
      {"5 call Hero:Creature.Hurt(fast)", "call Hero:Creature.Hurt: the arguments: not valid JSON"},
      {"5 call Hero:Creature.Hurt", "call Hero:Creature.Hurt: Creature.Hurt takes 1 argument"},
      {"5 call Hero:Creature.Strike(1, 2, 0, 3)", "argument 4 must be a text, not 3"},
      {"5 call Hero:Creature.Fly()", "Creature has no operation 'Fly'"},
      {"5 call Hero:Stats.Heal()", "unknown component type 'Stats'"},
  };
  for (const auto& [text, message] : cases) {
    std::string error;
    EXPECT_FALSE(InputTimeline::Parse(text, error)) << text;
    // The message need only contain the piece, so a case can leave out the line number where that
    // is not its point.
    EXPECT_NE(error.find(message), std::string::npos) << text << " -> " << error;
  }
}

}  // namespace
}  // namespace fennec
