#pragma once

#include <cstdint>
#include <string_view>

namespace fennec {

// The state of the Enigma boss fight at the last checkpoint of story level 7.
struct SavedEnigma {
  int32_t RelocationPoint = 0;  // index of the point the boss stands at
  // Each true when the boss's health crystal of that name still had health above 0.
  bool Health1 = false;
  bool Health2 = false;
  bool Health3 = false;
  bool Health4 = false;
  bool Health5 = false;

  bool operator==(const SavedEnigma&) const = default;

  // The class name the save files carry, and every member under its save-file name,
  // in save-file order: f(name, member).
  static constexpr std::string_view kClassName = "SavedEnigma";
  template <class Self, class F>
  static void Fields(Self& s, F&& f) {
    f("RelocationPoint", s.RelocationPoint);
    f("Health1", s.Health1);
    f("Health2", s.Health2);
    f("Health3", s.Health3);
    f("Health4", s.Health4);
    f("Health5", s.Health5);
  }
};

}  // namespace fennec
