#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "persistence/saved_date_time.h"
#include "persistence/saved_enigma.h"
#include "persistence/saved_stone.h"

namespace fennec {

// A list the save files may also hold as absent (null), which the game tells apart
// from an empty one.
template <class T>
using SavedList = std::optional<std::vector<T>>;

// A list of records, in which a file may also hold nulls. The game's load turns a
// null level into a new record and drops a null stone, so the game never meets one;
// the save tools keep them as the file has them.
template <class T>
using SavedRecordList = SavedList<std::optional<T>>;

// One level's progress. The run state (CheckPoints, SaveDestroyedObjects, LeverArms,
// SavedStones, SavedEnigma) belongs to an unfinished run and is emptied when the
// level is finished; the rest is the level's score record. A new record is all
// zeros, false and absent.
struct LevelData {
  int32_t LevelNumber = 0;  // 1-based; equals its position in its list + 1
  bool IsCompleted = false;
  SavedList<int32_t> CheckPoints;  // checkpoint ids in the order reached; the last is where the hero resumes
  SavedList<int32_t> SaveDestroyedObjects;  // ids of saveable objects used up
  SavedList<int32_t> BonusDroppedItems;     // never filled; always written absent
  SavedList<int32_t> LeverArms;             // ids of levers and activators switched
  SavedRecordList<fennec::SavedStone> SavedStones;
  std::optional<fennec::SavedEnigma> SavedEnigma;  // story level 7 only
  int32_t EnemiesToKill = 0;
  int32_t KilledEnemies = 0;  // largest kill count saved
  int32_t ChestsToOpen = 0;
  SavedList<int32_t> OpenedChests;  // ids of the chests opened
  int32_t CrystalsToPick = 0;
  int32_t PickedCrystals = 0;  // largest crystal count saved
  float PercentOfEnemies = 0;  // best fractions, 0 to 1
  float PercentOfChests = 0;
  float PercentOfCrystals = 0;
  int32_t NumberOfCompletedAttempts = 0;
  std::optional<SavedDateTime>
      FirstCompletionTime;    // local time of the first completion; written, never read
  int32_t HighscoreEasy = 0;  // best adventure scores by difficulty
  int32_t HighscoreMedium = 0;
  int32_t HighscoreHard = 0;

  bool operator==(const LevelData&) const = default;

  // The class name the save files carry, and every member under its save-file name,
  // in save-file order: f(name, member).
  static constexpr std::string_view kClassName = "LevelData";
  template <class Self, class F>
  static void Fields(Self& s, F&& f) {
    f("LevelNumber", s.LevelNumber);
    f("IsCompleted", s.IsCompleted);
    f("CheckPoints", s.CheckPoints);
    f("SaveDestroyedObjects", s.SaveDestroyedObjects);
    f("BonusDroppedItems", s.BonusDroppedItems);
    f("LeverArms", s.LeverArms);
    f("SavedStones", s.SavedStones);
    f("SavedEnigma", s.SavedEnigma);
    f("EnemiesToKill", s.EnemiesToKill);
    f("KilledEnemies", s.KilledEnemies);
    f("ChestsToOpen", s.ChestsToOpen);
    f("OpenedChests", s.OpenedChests);
    f("CrystalsToPick", s.CrystalsToPick);
    f("PickedCrystals", s.PickedCrystals);
    f("PercentOfEnemies", s.PercentOfEnemies);
    f("PercentOfChests", s.PercentOfChests);
    f("PercentOfCrystals", s.PercentOfCrystals);
    f("NumberOfCompletedAttempts", s.NumberOfCompletedAttempts);
    f("FirstCompletionTime", s.FirstCompletionTime);
    f("HighscoreEasy", s.HighscoreEasy);
    f("HighscoreMedium", s.HighscoreMedium);
    f("HighscoreHard", s.HighscoreHard);
  }
};

}  // namespace fennec
