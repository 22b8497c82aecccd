/*
 * Translates pad buttons and axes to and from their names by position: an enumerator's value is
 * the index of its name, so both directions share one table.
 */
#include "platform/input/gamepad.h"

#include <array>

namespace fennec {
namespace {

// Entries must stand in the enum's order. Too many fail to compile, but a missing one leaves an
// empty name.
constexpr std::array<std::string_view, static_cast<size_t>(PadButton::Count)> kButtons = {
    "South",      "East",         "West",          "North",  "Back",     "Guide",    "Start",    "LeftStick",
    "RightStick", "LeftShoulder", "RightShoulder", "DPadUp", "DPadDown", "DPadLeft", "DPadRight"};
constexpr std::array<std::string_view, static_cast<size_t>(PadAxis::Count)> kAxes = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};

// The match is exact, case included: "DPadUp" is found at index 11, "dpadup" gives nullopt.
template <class E, size_t N>
std::optional<E> Find(const std::array<std::string_view, N>& names, std::string_view name) {
  for (size_t i = 0; i < N; ++i) {
    if (names[i] == name) return static_cast<E>(i);
  }
  return std::nullopt;
}

}  // namespace

std::optional<PadButton> PadButtonFromName(std::string_view name) { return Find<PadButton>(kButtons, name); }
std::string_view PadButtonName(PadButton button) {
  const auto i = static_cast<size_t>(button);
  // Count and anything past it has no entry, so it gets an empty view.
  return i < kButtons.size() ? kButtons[i] : std::string_view();
}
std::optional<PadAxis> PadAxisFromName(std::string_view name) { return Find<PadAxis>(kAxes, name); }
std::string_view PadAxisName(PadAxis axis) {
  const auto i = static_cast<size_t>(axis);
  return i < kAxes.size() ? kAxes[i] : std::string_view();
}

}  // namespace fennec
