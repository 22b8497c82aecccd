#pragma once

#include <string_view>

#include "persistence/level_data.h"

namespace fennec {

// The level records: the root of "/GameData.db".
struct GameData {
  SavedRecordList<LevelData> Levels;           // story level i + 1 at position i
  SavedRecordList<LevelData> AdventureLevels;  // adventure level i + 1 at position i

  bool operator==(const GameData&) const = default;

  // The class name the save files carry, and every member under its save-file name,
  // in save-file order: f(name, member).
  static constexpr std::string_view kClassName = "GameData";
  template <class Self, class F>
  static void Fields(Self& s, F&& f) {
    f("Levels", s.Levels);
    f("AdventureLevels", s.AdventureLevels);
  }
};

}  // namespace fennec
