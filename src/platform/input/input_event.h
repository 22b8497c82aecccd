#pragma once

#include <cstdint>
#include <string>

#include "platform/math/vector.h"

namespace fennec {

// One thing the player did, as the window or an input timeline reports it. Events are
// queued on the engine and handed to the input system at the start of their frame.
struct InputEvent {
  enum class Kind { KeyDown, KeyUp, ButtonDown, ButtonUp, Axis, TouchBegin, TouchMove, TouchEnd };
  Kind kind = Kind::KeyDown;
  std::string name;    // key name, virtual button or axis name
  float value = 0;     // axis value
  int finger = 0;      // touch id
  Vector2 position;    // touch position in screen pixels, origin at the top left
};

}  // namespace fennec
