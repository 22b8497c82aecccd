/*
 * Holds the player's and the game's saved state in memory, reading both files when the single
 * instance is first asked for and writing them back on each save. Loading reports no failure to
 * its caller: a missing or unusable file leaves the records already held, or new ones, and repairs
 * then give other code the lists it relies on. A file that exists but could not be used sets an
 * unread flag, which makes the next save copy it aside before replacing it. Both level updates
 * prepare the current level's record and end in one shared step that takes over the player's
 * values and writes both files.
 */
#include "persistence/save_game_manager.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

#include "flow/level_goals.h"
#include "menus/start_options.h"
#include "persistence/save_file_codec.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/file_system.h"

namespace fennec {
namespace {

// Works without a current engine by falling back to the default directory. The constructor asks
// only once, so an engine that appears later does not move the paths.
std::filesystem::path DataDirectory() {
  const Engine* engine = Engine::current();
  return engine != nullptr ? engine->dataDirectory() : DefaultDataDirectory();
}

DateTime Now() {
  const Engine* engine = Engine::current();
  return engine != nullptr ? engine->Now() : Clock().Now(0);
}

// Clamps instead of wrapping: 2147483648 becomes 2147483647. The argument has to be computed in 64
// bits, since a sum that had already overflowed 32 bits could not be mended here.
int32_t Saturated(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The completed records of a level list.
int64_t Completed(const SavedRecordList<LevelData>& list) {
  if (!list) return 0;
  return std::count_if(list->begin(), list->end(),
                       [](const std::optional<LevelData>& l) { return l && l->IsCompleted; });
}

// Keeps a stored best from dropping when a level is replayed with a worse result. std::max returns
// its first argument unless the second is greater, so a NaN candidate changes nothing.
void KeepLarger(float& kept, float candidate) { kept = std::max(kept, candidate); }
void KeepLarger(int32_t& kept, int32_t candidate) { kept = std::max(kept, candidate); }

}  // namespace

std::unique_ptr<SaveGameManager> SaveGameManager::instance_;

// The first call reads both files from disk, so it can take a while and must not race with another
// call.
SaveGameManager& SaveGameManager::Instance() {
  if (instance_ == nullptr) instance_.reset(new SaveGameManager());
  return *instance_;
}

// The next Instance() builds a new manager from the files. References obtained earlier dangle from
// here on, and changes not yet saved are lost.
void SaveGameManager::ResetForTesting() { instance_.reset(); }

SaveGameManager::SaveGameManager() {
  const std::string dir = DataDirectory().string();
  _gameDataFilePath = dir + "/GameData.db";
  _playerDataFilePath = dir + "/PlayerData.db";
  // Level numbers count from 1, so the record of a level stands at its number minus one.
  CurrentLevelNumber = 1;
  Load();
}

PlayerData SaveGameManager::NewPlayerData() {
  // The type needs its namespace here, because inside the class the plain name finds the member
  // PlayerData instead.
  fennec::PlayerData p;
  p.FullCrystals = 90;
  p.BoosterChests.emplace();
  return p;
}

GameData SaveGameManager::NewGameData() {
  fennec::GameData g;
  g.Levels.emplace();
  g.AdventureLevels.emplace();
  return g;
}

void SaveGameManager::Load() {
  LoadPlayerData();
  LoadGameData();
}

// Resets the records in memory and deletes the files without writing new ones; those appear with
// the next save. Removing a file that does not exist is no error, so only a real failure is
// logged, and the new game starts regardless. With the unread flags cleared, the next save makes
// no copy of a file that could not be deleted.
void SaveGameManager::StartNewGame() {
  for (const std::string* path : {&_gameDataFilePath, &_playerDataFilePath}) {
    std::error_code ec;
    std::filesystem::remove(*path, ec);
    if (ec) log::Error("%s: cannot delete: %s", path->c_str(), ec.message().c_str());
  }
  PlayerData = NewPlayerData();
  GameData = NewGameData();
  hasPlayerData_ = hasGameData_ = true;
  playerFileUnread_ = gameFileUnread_ = false;
}

// True means that `out` holds a decoded record. For false, `unread` tells two cases apart: it
// stays false when there is no file, and becomes true when a file is there but cannot be read, is
// too large or does not decode. SaveFile relies on that to know when a copy is due.
template <class T>
bool SaveGameManager::LoadFile(const std::string& path, T& out, bool& unread) {
  unread = false;
  FileRead read = ReadSaveFile(path);
  if (read.status == FileRead::Status::Failed) {
    // A disk that fails once may well answer the second time.
    log::Error("cannot read %s; trying once more", read.error.c_str());
    read = ReadSaveFile(path);
  }
  std::string error;
  switch (read.status) {
    case FileRead::Status::Missing:
      return false;  // a new game, not an error
    case FileRead::Status::Failed:
      log::Error(
          "cannot read %s; the game goes on without it, and saves over it only once it is copied aside",
          read.error.c_str());
      unread = true;
      return false;
    case FileRead::Status::TooLarge:
      log::Error("%s; it is copied aside before the first save", read.error.c_str());
      unread = true;
      return false;
    case FileRead::Status::Read:
      break;
  }
  if (!DecodeSaveFile(read.bytes, out, error)) {
    log::Error("%s: not a save file the game can read: %s; it is copied aside before the first save",
               path.c_str(), error.c_str());
    unread = true;
    return false;
  }
  return true;
}

void SaveGameManager::LoadPlayerData() {
  // Decoding goes into a local, so a file that fails halfway cannot leave the live record partly
  // overwritten.
  fennec::PlayerData loaded;
  if (LoadFile(_playerDataFilePath, loaded, playerFileUnread_)) {
    PlayerData = std::move(loaded);
    hasPlayerData_ = true;
  }
  // The flag decides here, not the result of LoadFile: when a later Load fails, the player already
  // in memory stays and still passes through the repair below.
  if (!hasPlayerData_) {
    PlayerData = NewPlayerData();
    hasPlayerData_ = true;
  } else {
    // Every hero level is worth one skill point; points are never taken away here.
    // Summed wide: a damaged file may hold counts whose sum overflows 32 bits.
    const int level = PlayerData.GetCurrentLevel();
    const int64_t sum = int64_t{PlayerData.LevelUpPoints} + PlayerData.HealthPoints +
                        PlayerData.EnergyPoints + PlayerData.AttackPoints + PlayerData.MagicPoints;
    // At level 5 with points that add up to 3, LevelUpPoints grows by 2. The sum then equals the
    // level, so loading again adds nothing. The difference is 64 bits wide, which lets Saturated
    // clamp the true result.
    if (sum < level) PlayerData.LevelUpPoints = Saturated(PlayerData.LevelUpPoints + (level - sum));
  }
  if (!PlayerData.BoosterChests) PlayerData.BoosterChests.emplace();
}

void SaveGameManager::LoadGameData() {
  fennec::GameData loaded;
  if (LoadFile(_gameDataFilePath, loaded, gameFileUnread_)) {
    GameData = std::move(loaded);
    hasGameData_ = true;
  }
  if (!hasGameData_) {
    GameData = NewGameData();
    hasGameData_ = true;
  } else {
    // Levels are found by position, so a null one becomes a new record of its number;
    // a null stone has no id and so restores nothing.
    for (SavedRecordList<LevelData>* list : {&GameData.Levels, &GameData.AdventureLevels}) {
      if (!*list) continue;
      for (size_t i = 0; i < (*list)->size(); ++i) {
        std::optional<LevelData>& level = (**list)[i];
        if (!level) level.emplace().LevelNumber = Saturated(static_cast<int64_t>(i) + 1);
        // Stones may close up because they are not found by position, whereas a null level has to
        // be filled in place.
        if (level->SavedStones) std::erase(*level->SavedStones, std::nullopt);
      }
    }
    if (GameData.Levels) {
      for (std::optional<LevelData>& level : *GameData.Levels) {
        // UpdateLevelAndSaveGameFinal empties the checkpoints, so progress without any checkpoint
        // is taken as a finished level: a record with PercentOfEnemies above 0 and an empty list
        // becomes completed. This holds for the story list only; adventure records keep the flag
        // they were saved with.
        const bool noCheckPoints = !level->CheckPoints || level->CheckPoints->empty();
        if (noCheckPoints &&
            (level->PercentOfChests > 0 || level->PercentOfEnemies > 0 || level->PercentOfCrystals > 0))
          level->IsCompleted = true;
        // Has to follow the step above, so that a record marked completed just now also gets its
        // one attempt.
        if (level->IsCompleted && level->NumberOfCompletedAttempts == 0) level->NumberOfCompletedAttempts = 1;
      }
    }
  }
  // An absent story list would leave every reader of it to fail; it is as good as empty.
  if (!GameData.Levels) GameData.Levels.emplace();
  if (!GameData.AdventureLevels) GameData.AdventureLevels.emplace();
}

void SaveGameManager::Save() {
  SavePlayerData();
  SaveGameData();
}

// Encoding comes first, so a record that cannot be encoded leaves the disk untouched. Failures are
// logged and not returned, which means callers cannot tell whether the file was written.
template <class T>
void SaveGameManager::SaveFile(const std::string& path, const T& record, bool& unread) {
  std::string bytes, error;
  if (!EncodeSaveFile(record, bytes, error)) {
    log::Error("%s: cannot encode: %s", path.c_str(), error.c_str());
    return;
  }
  if (unread) {
    // Copied, not moved: whatever fails next, the folder holds a save.
    const FileCopy kept = KeepCopy(path, ".unreadable");
    if (kept.status == FileCopy::Status::Failed) {
      log::Error("%s; not saved, so that the file the game could not read stays as it is",
                 kept.error.c_str());
      return;
    }
    if (kept.status == FileCopy::Status::Copied)
      log::Info("%s: the file the game could not read is kept as %s", path.c_str(), kept.copy.c_str());
    // Reached only when the copy did not fail; after a failed one the flag stays set and the next
    // save tries again. It is cleared before the write because a failed write does not call for a
    // second copy.
    unread = false;
  }
  if (!WriteFileAtomically(path, bytes, &error)) log::Error("%s", error.c_str());
}

void SaveGameManager::SavePlayerData() { SaveFile(_playerDataFilePath, PlayerData, playerFileUnread_); }

void SaveGameManager::SaveGameData() { SaveFile(_gameDataFilePath, GameData, gameFileUnread_); }

// Three completed records make level 4 available, and a finished story stops at LAST_LEVEL_NUMBER.
// Records are counted wherever they stand, so a gap in the list lowers the result.
int SaveGameManager::AvailableLevels() const {
  return static_cast<int>(std::clamp<int64_t>(Completed(GameData.Levels) + 1, 1, LAST_LEVEL_NUMBER));
}

// Unlike the story count this one has no upper limit. An absent list gives 1.
int SaveGameManager::AvailableAdventureLevels() const {
  return static_cast<int>(Completed(GameData.AdventureLevels) + 1);
}

// Returns the address of the optional list itself, so that AddMissingLevel can create an absent
// one. A null pointer means the game type has no list at all.
SavedRecordList<LevelData>* SaveGameManager::CurrentList() {
  switch (CurrentGameType) {
    case GameType::HISTORY:
      return &GameData.Levels;
    case GameType::ADVENTURE:
      return &GameData.AdventureLevels;
    default:
      return nullptr;
  }
}

// With four records, numbers 1 to 4 are found while 0 and 5 give null; without the test against 1,
// number 0 would index before the first element. The pointer goes into the vector and is good only
// until the list grows or is replaced by a load.
LevelData* SaveGameManager::CurrentLevel() {
  SavedRecordList<LevelData>* list = CurrentList();
  if (list == nullptr || !*list || CurrentLevelNumber < 1 ||
      static_cast<size_t>(CurrentLevelNumber) > (*list)->size())
    return nullptr;
  std::optional<LevelData>& level = (**list)[static_cast<size_t>(CurrentLevelNumber) - 1];
  return level ? &*level : nullptr;
}

// An existing record is returned unchanged. With two records and level 4 current, two nulls are
// appended and then become records numbered 3 and 4.
LevelData* SaveGameManager::AddMissingLevel() {
  if (LevelData* level = CurrentLevel()) return level;
  SavedRecordList<LevelData>* list = CurrentList();
  if (list == nullptr || CurrentLevelNumber < 1) return nullptr;
  if (!*list) list->emplace();
  // Levels open one at a time, so this is one record; should a level ever be
  // played past a gap, blank records fill it and keep every record at its number.
  while ((*list)->size() < static_cast<size_t>(CurrentLevelNumber)) (*list)->emplace_back();
  for (size_t i = 0; i < (*list)->size(); ++i) {
    if (!(**list)[i]) (**list)[i].emplace().LevelNumber = static_cast<int32_t>(i + 1);
  }
  // Looked up only now, because growing the list may have moved its records.
  return CurrentLevel();
}

// Stores what is needed to resume in the middle of a level, then hands over to the shared step.
// The record has to be created first, since UpdateLevelAndSaveGame looks the level up but never
// adds one.
void SaveGameManager::UpdateLevelAndSaveGameIntermediate(
    int newLevelUpPoints, int newHealthPoints, int newEnergyPoints, int newAttackPoints, int newMagicPoints,
    bool newHasSword, bool newHasMagic, float newHealth, float newEnergy, float newExperience,
    float newCrystals, float newHpBottles, float newMpBottles, float newImmortality, bool newItem1,
    bool newItem2, bool newItem3, bool newItem4, const LevelGoals& levelGoals) {
  if (LevelData* level = AddMissingLevel()) {
    level->CheckPoints = levelGoals.CheckPoints;
    level->SaveDestroyedObjects = levelGoals.SaveDestroyedObjects;
    level->LeverArms = levelGoals.LeverArms;
    level->SavedStones.emplace(levelGoals.SavedStones.begin(), levelGoals.SavedStones.end());
    level->SavedEnigma = levelGoals.SavedEnigma;
  }
  UpdateLevelAndSaveGame(newLevelUpPoints, newHealthPoints, newEnergyPoints, newAttackPoints, newMagicPoints,
                         newHasSword, newHasMagic, newHealth, newEnergy, newExperience, newCrystals,
                         newHpBottles, newMpBottles, newImmortality, newItem1, newItem2, newItem3, newItem4,
                         levelGoals);
}

void SaveGameManager::UpdateLevelAndSaveGameFinal(
    int newLevelUpPoints, int newHealthPoints, int newEnergyPoints, int newAttackPoints, int newMagicPoints,
    bool newHasSword, bool newHasMagic, float newHealth, float newEnergy, float newExperience,
    float newCrystals, float newHpBottles, float newMpBottles, float newImmortality, bool newItem1,
    bool newItem2, bool newItem3, bool newItem4, const LevelGoals& levelGoals) {
  if (LevelData* level = AddMissingLevel()) {
    level->IsCompleted = true;
    // Widened before the addition, so a count already at 2147483647 stays there instead of
    // overflowing.
    level->NumberOfCompletedAttempts = Saturated(int64_t{level->NumberOfCompletedAttempts} + 1);
    // Set once: later completions keep the first date.
    if (!level->FirstCompletionTime) level->FirstCompletionTime = SavedDateTime{Now()};
    // A finished level has nothing to resume, so the next start finds no checkpoints, stones or
    // enigma from this run. The lists are made empty rather than absent.
    level->CheckPoints.emplace();
    level->SaveDestroyedObjects.emplace();
    level->LeverArms.emplace();
    level->SavedStones.emplace();
    level->SavedEnigma.reset();
  }
  UpdateLevelAndSaveGame(newLevelUpPoints, newHealthPoints, newEnergyPoints, newAttackPoints, newMagicPoints,
                         newHasSword, newHasMagic, newHealth, newEnergy, newExperience, newCrystals,
                         newHpBottles, newMpBottles, newImmortality, newItem1, newItem2, newItem3, newItem4,
                         levelGoals);
}

void SaveGameManager::UpdateLevelAndSaveGame(int newLevelUpPoints, int newHealthPoints, int newEnergyPoints,
                                             int newAttackPoints, int newMagicPoints, bool newHasSword,
                                             bool newHasMagic, float newHealth, float newEnergy,
                                             float newExperience, float newCrystals, float newHpBottles,
                                             float newMpBottles, float newImmortality, bool newItem1,
                                             bool newItem2, bool newItem3, bool newItem4,
                                             const LevelGoals& levelGoals) {
  // Only a game type without a level list (nothing selects one) leaves no record here.
  if (LevelData* level = CurrentLevel()) {
    // Totals and OpenedChests follow the latest attempt, while kills, crystals and percentages
    // keep the best one. After 80 percent of the enemies and then 60, the record still says 80, so
    // a percentage may come from another attempt than the total beside it.
    level->ChestsToOpen = levelGoals.ChestsToOpen;
    level->OpenedChests = levelGoals.OpenedChests;
    KeepLarger(level->PercentOfChests, levelGoals.PercentOfChests());
    level->EnemiesToKill = levelGoals.EnemiesToKill;
    KeepLarger(level->KilledEnemies, levelGoals.KilledEnemies);
    KeepLarger(level->PercentOfEnemies, levelGoals.PercentOfEnemies());
    level->CrystalsToPick = levelGoals.CrystalsToPick;
    KeepLarger(level->PickedCrystals, levelGoals.PickedCrystals);
    KeepLarger(level->PercentOfCrystals, levelGoals.PercentOfCrystals());
    if (CurrentGameType == GameType::ADVENTURE) {
      const StartOptions* options = StartOptions::Current.get();
      // Without start options the complexity counts as 0, which matches no case, and the score is
      // not kept.
      switch (options != nullptr ? options->AdventureLevelComplexity : 0) {
        case 1:
          KeepLarger(level->HighscoreEasy, levelGoals.Score);
          break;
        case 2:
          KeepLarger(level->HighscoreMedium, levelGoals.Score);
          break;
        case 3:
          KeepLarger(level->HighscoreHard, levelGoals.Score);
          break;
        default:
          break;
      }
    }
  }
  // These overwrite instead of keeping the larger value, since the player's amounts may go down as
  // well as up. They are taken over even when no level record was found.
  PlayerData.AdditionalHealth = newHealth;
  PlayerData.AdditionalEnergy = newEnergy;
  PlayerData.FullExperience = newExperience;
  PlayerData.FullCrystals = newCrystals;
  PlayerData.LevelUpPoints = newLevelUpPoints;
  PlayerData.HealthPoints = newHealthPoints;
  PlayerData.EnergyPoints = newEnergyPoints;
  PlayerData.AttackPoints = newAttackPoints;
  PlayerData.MagicPoints = newMagicPoints;
  PlayerData.HpBottles = newHpBottles;
  PlayerData.MpBottles = newMpBottles;
  PlayerData.Immortality = newImmortality;
  PlayerData.HasSword = newHasSword;
  PlayerData.HasMagic = newHasMagic;
  PlayerData.Item1 = newItem1;
  PlayerData.Item2 = newItem2;
  PlayerData.Item3 = newItem3;
  PlayerData.Item4 = newItem4;
  // The files are written one after the other and independently: if the first fails, that is
  // logged and the second is still written, so the two can stem from different saves.
  SavePlayerData();
  SaveGameData();
}

}  // namespace fennec
