#pragma once

#include <cstdint>
#include <string_view>

namespace fennec {

// Where one movable stone of a level stood at the last checkpoint.
struct SavedStone {
  int32_t Id = 0;  // the stone's id in the level
  float X = 0;     // world position
  float Y = 0;
  float Z = 0;

  bool operator==(const SavedStone&) const = default;

  // The class name the save files carry, and every member under its save-file name,
  // in save-file order: f(name, member).
  static constexpr std::string_view kClassName = "SavedStone";
  template <class Self, class F>
  static void Fields(Self& s, F&& f) {
    f("Id", s.Id);
    f("X", s.X);
    f("Y", s.Y);
    f("Z", s.Z);
  }
};

}  // namespace fennec
