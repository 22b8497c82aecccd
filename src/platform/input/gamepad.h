#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace fennec {

// The buttons of a gamepad, by where they sit on a standard pad (SDL's game-controller
// mapping lays every known pad out this way): the four face buttons by compass point,
// so South is the lower one whatever its letter. Their names are these words ("South",
// "DPadLeft").
enum class PadButton : uint8_t {
  South,
  East,
  West,
  North,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  Count  // not a button: the number of buttons
};

// The axes of a gamepad: the sticks from -1 to 1 with y up (right and up are +1), the
// triggers from 0 (released) to 1.
enum class PadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

std::optional<PadButton> PadButtonFromName(std::string_view name);
std::string_view PadButtonName(PadButton button);
std::optional<PadAxis> PadAxisFromName(std::string_view name);
std::string_view PadAxisName(PadAxis axis);

}  // namespace fennec
