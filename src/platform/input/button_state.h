#pragma once

#include <cstdint>

namespace fennec {

// A key or button as the game reads it: held, and the frames in which it last went
// down and up. Pressing a held one or releasing a free one changes nothing.
struct ButtonState {
  bool held = false;
  int64_t downFrame = -1;
  int64_t upFrame = -1;

  void Press(int64_t frame) {
    if (held) return;
    held = true;
    downFrame = frame;
  }
  void Release(int64_t frame) {
    if (!held) return;
    held = false;
    upFrame = frame;
  }
};

}  // namespace fennec
