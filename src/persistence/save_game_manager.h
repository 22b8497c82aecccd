#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "persistence/game_data.h"
#include "persistence/game_type.h"
#include "persistence/player_data.h"

namespace fennec {

class LevelGoals;

// The game-wide owner of the two record graphs and of their files. Created on first
// use, it loads both files once, from the persistent data directory of the engine
// running at that moment, and keeps the records for the life of the process; every
// other part of the game reads and changes them here and asks it to write them.
//
// Each save writes a whole file atomically: a temporary file beside it, flushed and
// renamed over the old one, so a failed save leaves the previous file as it was. Only
// a file that is not there starts a new game quietly. A file that cannot be read (an
// I/O error, no permission: read once more first) or does not decode is logged and
// the new record is used; the first save of that graph copies the file aside as
// "<name>.unreadable" (then ".unreadable.2", ... never over an earlier one) before
// writing, and does not write while the copy fails, so that nothing the player had is
// destroyed. No operation throws; failures go to the error log.
class SaveGameManager {
 public:
  static constexpr int32_t ENIGMA_LEVEL_NUMBER = 7;  // the story level of the Enigma fight
  static constexpr int32_t LAST_LEVEL_NUMBER = 10;   // the number of story levels

  // The singleton; the first call creates it and thereby loads both files.
  static SaveGameManager& Instance();
  // Forgets the singleton, so that the next Instance() loads again (from the data
  // directory of the engine then running). For tests, which each run their own engine.
  static void ResetForTesting();

  fennec::PlayerData PlayerData;
  fennec::GameData GameData;
  int32_t CurrentLevelNumber = 1;  // 1-based, within the list of CurrentGameType; not saved
  GameType CurrentGameType = GameType::HISTORY;

  void Load();
  // Deletes both files and starts both records anew; writes nothing.
  void StartNewGame();
  void LoadPlayerData();
  void LoadGameData();
  void Save();
  void SavePlayerData();
  void SaveGameData();

  // How many story levels are open: completed records + 1, within 1 .. LAST_LEVEL_NUMBER.
  int AvailableLevels() const;
  // How many adventure levels are open: completed records + 1.
  int AvailableAdventureLevels() const;
  // The record of the level being played, or nullptr when it has none yet. It points
  // into GameData and holds until a level list changes.
  LevelData* CurrentLevel();

  // The checkpoint save: the run state and the goals into the level's record, the
  // hero's values into PlayerData, then both files.
  void UpdateLevelAndSaveGameIntermediate(int newLevelUpPoints, int newHealthPoints, int newEnergyPoints,
                                          int newAttackPoints, int newMagicPoints, bool newHasSword,
                                          bool newHasMagic, float newHealth, float newEnergy,
                                          float newExperience, float newCrystals, float newHpBottles,
                                          float newMpBottles, float newImmortality, bool newItem1,
                                          bool newItem2, bool newItem3, bool newItem4,
                                          const LevelGoals& levelGoals);
  // The level-end save: the level completed, its run state emptied, then as above.
  void UpdateLevelAndSaveGameFinal(int newLevelUpPoints, int newHealthPoints, int newEnergyPoints,
                                   int newAttackPoints, int newMagicPoints, bool newHasSword,
                                   bool newHasMagic, float newHealth, float newEnergy, float newExperience,
                                   float newCrystals, float newHpBottles, float newMpBottles,
                                   float newImmortality, bool newItem1, bool newItem2, bool newItem3,
                                   bool newItem4, const LevelGoals& levelGoals);

  // The records of a new game.
  static fennec::PlayerData NewPlayerData();
  static fennec::GameData NewGameData();

 private:
  SaveGameManager();

  void UpdateLevelAndSaveGame(int newLevelUpPoints, int newHealthPoints, int newEnergyPoints,
                              int newAttackPoints, int newMagicPoints, bool newHasSword, bool newHasMagic,
                              float newHealth, float newEnergy, float newExperience, float newCrystals,
                              float newHpBottles, float newMpBottles, float newImmortality, bool newItem1,
                              bool newItem2, bool newItem3, bool newItem4, const LevelGoals& levelGoals);
  // CurrentLevel, appended first when the level has no record yet; nullptr only for
  // a game type without a level list or a level number below 1.
  LevelData* AddMissingLevel();
  // The level list of CurrentGameType, or nullptr.
  SavedRecordList<LevelData>* CurrentList();
  template <class T>
  bool LoadFile(const std::string& path, T& out, bool& unread);
  template <class T>
  void SaveFile(const std::string& path, const T& record, bool& unread);

  static std::unique_ptr<SaveGameManager> instance_;

  std::string _gameDataFilePath;    // data directory + "/GameData.db"
  std::string _playerDataFilePath;  // data directory + "/PlayerData.db"
  bool hasPlayerData_ = false;      // PlayerData is no longer "null"
  bool hasGameData_ = false;
  // The file is there but could not be read or decoded: copied aside at the next save.
  bool playerFileUnread_ = false;
  bool gameFileUnread_ = false;
};

}  // namespace fennec
