#pragma once

#include <SDL.h>

#include <array>
#include <string_view>

#include "platform/input/input_event.h"
#include "platform/math/vector.h"

namespace fennec {

// Turns the window's keyboard, mouse and touch events into the engine's input events,
// with positions in screen pixels from the top left (what InputEvent takes):
// - keys by their place on the keyboard, so the letter keys of the controls sit where
//   they do on any layout; the device back key is Escape; held-key repeats are dropped;
// - the mouse as the mouse (its left button is one more pointer for the widgets);
//   the mouse events SDL makes up from touches are dropped, the touches come themselves;
// - fingers numbered from 0 in the order they land, each number free again once its
//   finger lifts, as the game's touches are;
// - gamepads through SDL's game-controller mapping, numbered from 0 in the order they
//   are first heard from, each number free again once its pad is unplugged; buttons by
//   their place on the pad, sticks with y up (Gamepads opens and closes the pads).
class WindowInput {
 public:
  static constexpr size_t kMaxFingers = 10;
  static constexpr size_t kMaxPads = 8;

  // Screen pixels per window coordinate on each axis (above 1 on dense displays), and
  // the screen's size in pixels, for touches, which SDL gives as fractions.
  void SetScale(Vector2 pixelsPerPoint, Vector2 screenSize);

  // The input event `e` stands for; false when it stands for none.
  bool Translate(const SDL_Event& e, InputEvent& out);

  // The key name (as key_code.h has it) of a scancode; empty for keys the game has no name for.
  static std::string_view KeyName(SDL_Scancode code);
  // The pad button (gamepad.h) of a game-controller button; empty for one it has no name for.
  static std::string_view PadButtonName(Uint8 button);

 private:
  int Finger(SDL_FingerID id, bool landing);
  // The number of the pad `id`; -1 when more pads than kMaxPads are in use. `leaving`:
  // its number is free from now on.
  int Pad(SDL_JoystickID id, bool leaving);

  Vector2 scale_{1, 1};
  Vector2 screen_;
  std::array<SDL_FingerID, kMaxFingers> fingers_{};
  std::array<bool, kMaxFingers> down_{};
  std::array<SDL_JoystickID, kMaxPads> pads_{};
  std::array<bool, kMaxPads> padInUse_{};
};

}  // namespace fennec
