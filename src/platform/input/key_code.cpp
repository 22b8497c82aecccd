/*
 * Converts between KeyCode values and their names through one table, in which a key's position is
 * its enum value.
 */
#include "platform/input/key_code.h"

#include <array>

namespace fennec {
namespace {

// clang-format off
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Space", "Return", "Escape", "LeftControl", "LeftShift", "Tab",
    "LeftArrow", "RightArrow", "UpArrow", "DownArrow", "Backspace"};
// clang-format on

}  // namespace

std::optional<KeyCode> KeyFromName(std::string_view name) {
  // The match is exact, including case.
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<KeyCode>(i);
  }
  return std::nullopt;
}

std::string_view KeyName(KeyCode key) {
  const auto i = static_cast<size_t>(key);
  // Count and anything beyond it give an empty name.
  return i < kNames.size() ? kNames[i] : std::string_view();
}

}  // namespace fennec
