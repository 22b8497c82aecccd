#pragma once

#include <cstdint>
#include <string>

#include "platform/math/vector.h"

namespace fennec {

// One thing the player did, as the window or an input timeline reports it. Events are
// queued on the engine and handed to the input system at the start of their frame.
struct InputEvent {
  enum class Kind {
    KeyDown,
    KeyUp,
    ButtonDown,
    ButtonUp,
    Axis,
    TouchBegin,
    TouchMove,
    TouchEnd,
    MouseDown,
    MouseUp,
    MouseMove,
    PadButtonDown,
    PadButtonUp,
    PadAxis,
    PadRemoved,  // the pad was unplugged: whatever it held is let go
  };
  Kind kind = Kind::KeyDown;
  // Key name, virtual button or axis name, or a gamepad's button or axis (gamepad.h).
  std::string name;
  float value = 0;  // axis value
  // Touch id; for a mouse button, 0 left, 1 right, 2 middle; for a gamepad, its number
  // (from 0, in the order the pads came).
  int finger = 0;
  Vector2 position;  // touch or mouse position in screen pixels, origin at the top left
};

}  // namespace fennec
