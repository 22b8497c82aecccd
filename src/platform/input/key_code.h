#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace fennec {

// The keyboard keys the game and input timelines know. Letters and digits carry their
// character as a name ("Q", "7"); the others their word ("Escape", "LeftControl").
// clang-format off
enum class KeyCode : uint8_t {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, LeftControl, LeftShift, Tab,
  LeftArrow, RightArrow, UpArrow, DownArrow, Backspace,
  Count  // not a key: the number of keys
};
// clang-format on

std::optional<KeyCode> KeyFromName(std::string_view name);
std::string_view KeyName(KeyCode key);

}  // namespace fennec
