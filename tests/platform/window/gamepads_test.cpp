#include "platform/window/gamepads.h"

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/window/window_input.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// A pad of SDL's own making, as the hardware would be: plugged in, pressed and unplugged
// without any device. It goes through the window's path: Gamepads opens it,
// WindowInput turns its events into the engine's.
class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    index_ = SDL_JoystickAttachVirtualEx(&desc);
  }
  ~VirtualPad() { Unplug(); }
  bool plugged() const { return index_ >= 0; }
  void Unplug() {
    if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    index_ = -1;
  }
  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(Joystick(), button, down ? 1 : 0);
  }
  void Axis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(Joystick(), axis, value);
  }

 private:
  SDL_Joystick* Joystick() {
    if (joystick_ == nullptr) joystick_ = SDL_JoystickOpen(index_);
    return joystick_;
  }
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

class GamepadsTest : public ::testing::Test {
 protected:
  // What the window does before each frame, then the frame.
  void Frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
      pads_.Handle(e);
      InputEvent input;
      if (translate_.Translate(e, input)) engine_->QueueInput(std::move(input));
    }
    engine_.Run(1);
  }
  const Input& input() { return *engine_->system<Input>(); }

  Gamepads pads_;
  WindowInput translate_;
  test::TestEngine engine_;
};

TEST_F(GamepadsTest, APadPluggedInMidGameFeedsTheNamedInputsUntilItIsUnplugged) {
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(pads_.count(), 0u);
  VirtualPad pad;
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  Frame();
  EXPECT_EQ(pads_.count(), 1u);

  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  Frame();
  EXPECT_TRUE(input().GetButtonDown("Jump"));
  EXPECT_FLOAT_EQ(input().GetAxis("Horizontal"), -1);
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  pad.Button(SDL_CONTROLLER_BUTTON_X, true);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away: up
  Frame();
  EXPECT_TRUE(input().GetButtonUp("Jump"));
  EXPECT_TRUE(input().GetButton("Attack"));
  EXPECT_FLOAT_EQ(input().GetAxis("Vertical"), 1);

  // Unplugged while the attack is held and the stick leans: all let go.
  pad.Unplug();
  Frame();
  EXPECT_EQ(pads_.count(), 0u);
  EXPECT_FALSE(input().GetButton("Attack"));
  EXPECT_TRUE(input().GetButtonUp("Attack"));
  EXPECT_FLOAT_EQ(input().GetAxis("Horizontal"), 0);
  EXPECT_FLOAT_EQ(input().GetAxis("Vertical"), 0);
}

}  // namespace
}  // namespace fennec
