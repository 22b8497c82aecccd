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
    MouseMove
  };
  Kind kind = Kind::KeyDown;
  std::string name;  // key name, virtual button or axis name
  float value = 0;   // axis value
  int finger = 0;    // touch id; for a mouse button, 0 left, 1 right, 2 middle
  Vector2 position;  // touch or mouse position in screen pixels, origin at the top left
};

}  // namespace fennec
