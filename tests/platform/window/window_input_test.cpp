/*
 * Checks how WindowInput turns SDL events into the engine's InputEvent. Small helpers build SDL
 * events by hand, so no window or device is needed, and Translate either fills the output and
 * returns true or returns false for an event that is to be ignored. WindowInput keeps state
 * between calls: it gives fingers and gamepads small numbers of its own and frees them on lift or
 * unplugging. The finger and gamepad tests therefore depend on the order in which events are fed
 * in.
 */
#include "platform/window/window_input.h"

#include <gtest/gtest.h>

namespace fennec {
namespace {

// A repeat other than 0 marks the key-down events SDL sends while a key is held.
SDL_Event Key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

// which is the mouse's id; SDL_TOUCH_MOUSEID there marks a mouse event that SDL made from a touch.
SDL_Event Mouse(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  // SDL_Event is a union, so just the member that belongs to the type may be filled; writing both
  // would overwrite one with the other.
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// x and y are fractions from 0 to 1, as SDL reports touches, not pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST(WindowInput, KeysMouseAndFingersBecomeTheEnginesInputEvents) {
  using Kind = InputEvent::Kind;
  // stands is the expected return value of Translate. Where it is false, the fields after it are
  // placeholders that are not compared.
  struct Case {
    const char* what;
    SDL_Event event;
    bool stands;
    Kind kind;
    std::string name;
    int finger;
    Vector2 position;
  };
  WindowInput input;
  // A window of 640 x 360 points on a 1280 x 720 pixel screen.
  input.SetScale({2, 2}, {1280, 720});
  // Mouse positions are multiplied by the scale: 10, 20 becomes 20, 40. Buttons are renumbered to
  // left 0, right 1, middle 2, while SDL counts left 1, middle 2, right 3, so subtracting one
  // would swap the last two.
  const Case cases[] = {
      {"letter", Key(SDL_KEYDOWN, SDL_SCANCODE_A), true, Kind::KeyDown, "A", 0, {}},
      {"digit", Key(SDL_KEYUP, SDL_SCANCODE_0), true, Kind::KeyUp, "0", 0, {}},
      {"arrow", Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT), true, Kind::KeyDown, "RightArrow", 0, {}},
      {"back key", Key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK), true, Kind::KeyDown, "Escape", 0, {}},
      {"held key repeating", Key(SDL_KEYDOWN, SDL_SCANCODE_A, 1), false, Kind::KeyDown, "", 0, {}},
      {"key without a name", Key(SDL_KEYDOWN, SDL_SCANCODE_F5), false, Kind::KeyDown, "", 0, {}},
      {"left button",
       Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20),
       true,
       Kind::MouseDown,
       "",
       0,
       {20, 40}},
      {"right button", Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 2), true, Kind::MouseUp, "", 1, {2, 4}},
      {"middle button",
       Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 0, 0),
       true,
       Kind::MouseDown,
       "",
       2,
       {}},
      {"side button", Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 0, 0), false, Kind::MouseDown, "", 0, {}},
      {"motion", Mouse(SDL_MOUSEMOTION, 0, 320, 180), true, Kind::MouseMove, "", 0, {640, 360}},
      {"mouse made up from a touch",
       Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID),
       false,
       Kind::MouseDown,
       "",
       0,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new output for each case, so a field left over from the previous event cannot make a check
    // pass.
    InputEvent out;
    ASSERT_EQ(input.Translate(c.event, out), c.stands);
    if (!c.stands) continue;
    EXPECT_EQ(out.kind, c.kind);
    EXPECT_EQ(out.name, c.name);
    EXPECT_EQ(out.finger, c.finger);
    EXPECT_EQ(out.position, c.position);
  }
}

// SDL's finger ids can be any number, while the engine expects small ones. A finger keeps its
// number from down to up, whatever other fingers do.
TEST(WindowInput, FingersAreNumberedFromZeroAndTheirNumbersAreFreedWhenTheyLift) {
  WindowInput input;
  // The size matters for fingers: 0.5 of 1000 by 0.5 of 500 gives 500, 250.
  input.SetScale({1, 1}, {1000, 500});
  InputEvent out;
  ASSERT_TRUE(input.Translate(Finger(SDL_FINGERDOWN, 7001, 0.5f, 0.5f), out));
  EXPECT_EQ(out.kind, InputEvent::Kind::TouchBegin);
  EXPECT_EQ(out.finger, 0);
  EXPECT_EQ(out.position, (Vector2{500, 250}));  // fractions of the screen
  ASSERT_TRUE(input.Translate(Finger(SDL_FINGERDOWN, 42, 0.1f, 0.2f), out));
  EXPECT_EQ(out.finger, 1);
  ASSERT_TRUE(input.Translate(Finger(SDL_FINGERMOTION, 7001, 0.6f, 0.5f), out));
  EXPECT_EQ(out.kind, InputEvent::Kind::TouchMove);
  EXPECT_EQ(out.finger, 0);
  ASSERT_TRUE(input.Translate(Finger(SDL_FINGERUP, 7001, 0.6f, 0.5f), out));
  EXPECT_EQ(out.kind, InputEvent::Kind::TouchEnd);
  EXPECT_EQ(out.finger, 0);
  // The id was forgotten on lifting, so a late motion has no number to go by and is refused.
  EXPECT_FALSE(input.Translate(Finger(SDL_FINGERMOTION, 7001, 0.6f, 0.5f), out));  // lifted
  // Finger 42 still holds 1, so the new finger gets the 0 that 7001 gave back and not 2.
  ASSERT_TRUE(input.Translate(Finger(SDL_FINGERDOWN, 9, 0, 0), out));
  EXPECT_EQ(out.finger, 0);  // the free number again
  // 0 and 1 are taken, so these eight fingers get 2 to 9, which makes ten followed at once.
  for (SDL_FingerID id = 100; id < 108; ++id)
    ASSERT_TRUE(input.Translate(Finger(SDL_FINGERDOWN, id, 0, 0), out));
  EXPECT_EQ(out.finger, 9);
  EXPECT_FALSE(
      input.Translate(Finger(SDL_FINGERDOWN, 200, 0, 0), out));  // an eleventh finger is not followed
}

// pad is SDL's instance id for an opened gamepad, not a position in its device list.
SDL_Event PadButton(Uint32 type, SDL_JoystickID pad, Uint8 button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.which = pad;
  e.cbutton.button = button;
  return e;
}

// value is SDL's raw reading, from -32768 to 32767, with positive y pointing down on the sticks.
SDL_Event PadAxis(SDL_JoystickID pad, Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

// For a removal SDL puts the instance id in which, so it matches the id in the button and axis
// events.
SDL_Event PadGone(SDL_JoystickID pad) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERDEVICEREMOVED;
  e.cdevice.which = pad;
  return e;
}

TEST(WindowInput, GamepadsByPlaceWithTheirSticksUpwardsAndNumberedInTurn) {
  using Kind = InputEvent::Kind;
  // pad is the engine's number for the gamepad, expected in the event's finger field; value
  // matters for axes and is 0 for the rest.
  struct Case {
    const char* what;
    SDL_Event event;
    bool stands;
    Kind kind;
    std::string name;
    int pad;
    float value;
  };
  WindowInput input;
  // SDL's instance ids are its own: pads 31 and 7 become 0 and 1 in the order heard from.
  const Case cases[] = {
      {"the lower face button", PadButton(SDL_CONTROLLERBUTTONDOWN, 31, SDL_CONTROLLER_BUTTON_A), true,
       Kind::PadButtonDown, "South", 0, 0},
      {"the left one, on a second pad", PadButton(SDL_CONTROLLERBUTTONUP, 7, SDL_CONTROLLER_BUTTON_X), true,
       Kind::PadButtonUp, "West", 1, 0},
      {"the upper one", PadButton(SDL_CONTROLLERBUTTONDOWN, 31, SDL_CONTROLLER_BUTTON_Y), true,
       Kind::PadButtonDown, "North", 0, 0},
      {"the right one", PadButton(SDL_CONTROLLERBUTTONDOWN, 31, SDL_CONTROLLER_BUTTON_B), true,
       Kind::PadButtonDown, "East", 0, 0},
      {"start", PadButton(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_START), true,
       Kind::PadButtonDown, "Start", 1, 0},
      {"the d-pad", PadButton(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_DPAD_LEFT), true,
       Kind::PadButtonDown, "DPadLeft", 1, 0},
      {"a button without a name", PadButton(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_MISC1), false,
       Kind::PadButtonDown, "", 0, 0},
      {"stick right", PadAxis(31, SDL_CONTROLLER_AXIS_LEFTX, 32767), true, Kind::PadAxis, "LeftX", 0, 1},
      {"stick fully left", PadAxis(31, SDL_CONTROLLER_AXIS_LEFTX, -32768), true, Kind::PadAxis, "LeftX", 0,
       -1},
      {"stick pushed away from the player is up", PadAxis(31, SDL_CONTROLLER_AXIS_LEFTY, -32768), true,
       Kind::PadAxis, "LeftY", 0, 1},
      {"a trigger half in", PadAxis(7, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384), true, Kind::PadAxis,
       "RightTrigger", 1, 16384 / 32767.0f},
      {"unplugged", PadGone(31), true, Kind::PadRemoved, "", 0, 0},
      {"unplugged again", PadGone(31), false, Kind::PadRemoved, "", 0, 0},
      {"a new pad takes the free number", PadButton(SDL_CONTROLLERBUTTONDOWN, 99, SDL_CONTROLLER_BUTTON_A),
       true, Kind::PadButtonDown, "South", 0, 0},
  };
  // The order of the cases is part of the test. Pad 31 is heard first and becomes 0, pad 7 becomes
  // 1; unplugging 31 frees 0, a second unplugging finds nothing to remove, and pad 99 then takes 0
  // while 7 keeps 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputEvent out;
    ASSERT_EQ(input.Translate(c.event, out), c.stands);
    if (!c.stands) continue;
    EXPECT_EQ(out.kind, c.kind);
    EXPECT_EQ(out.name, c.name);
    EXPECT_EQ(out.finger, c.pad);
    // SDL's range is lopsided: -32768 / 32767 is slightly beyond -1, yet the result must be -1.
    // The same raw value on LeftY gives +1, because up is positive for the engine. A trigger at
    // 16384 gives about 0.50002.
    EXPECT_FLOAT_EQ(out.value, c.value);
  }
}

}  // namespace
}  // namespace fennec
