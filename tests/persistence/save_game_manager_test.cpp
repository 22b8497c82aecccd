/*
 * Runs the save manager against real files in a test engine's data directory and compares its
 * records in memory with what can be decoded from disk. A test usually places encoded records or
 * raw bytes, lets the first use of the manager load them, performs saves, and reads the files
 * back. The manager is a singleton, so files must be in place before that first use, and a reset
 * is what lets a later use load again. Error lines from the log are collected beside the records,
 * which lets a test tell a silent repair from a reported failure. File faults are injected for
 * part of a test, to see what a load or save leaves behind when a system call fails.
 */
#include "persistence/save_game_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <limits>

#include "flow/level_goals.h"
#include "menus/start_options.h"
#include "persistence/save_file_codec.h"
#include "persistence/save_file_json.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/file_system.h"
#include "support/file_faults.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// The engine's clock starts here, so a level finished before a frame has run must carry exactly
// this date as its first completion time.
const DateTime kNow = DateTime::FromCivil(2026, 12, 22, 18, 30);

using Levels = std::vector<std::optional<LevelData>>;

// The hero's values a save passes on, in the order of the save operations.
struct Hero {
  // The numbers differ from one another where the type allows it, so two arguments swapped on the
  // way to the manager would show up as a wrong value in the stored record.
  int levelUp = 1, health = 2, energy = 3, attack = 4, magic = 5;
  bool sword = true, hasMagic = true;
  float addHealth = 10, addEnergy = 20, experience = 950, crystals = 123, hp = 2, mp = 3, immortality = 1;
  bool item1 = true, item2 = false, item3 = true, item4 = false;
};

// The manager and the log sink outlive a single test, so the fixture takes hold of both at the
// start and gives them back at the end. Tests share nothing else through it.
class SaveGameManagerTest : public ::testing::Test {
 protected:
  // The reset drops records an earlier test may have loaded; the next use then reads from this
  // engine's directory. The sink captures the fixture and keeps error lines alone, so other log
  // levels do not disturb the counts.
  SaveGameManagerTest() : engine_(DefaultContentDirectory(), 1, kNow) {
    SaveGameManager::ResetForTesting();
    previousSink_ = log::SetSink([this](log::Level level, std::string_view line) {
      if (level == log::Level::Error) errors_.emplace_back(line);
    });
  }
  // This body runs before the members are destroyed, so the sink that writes to errors_ is gone
  // before errors_ is. Clearing the file calls keeps a replaced call from reaching the next test.
  ~SaveGameManagerTest() override {
    SaveGameManager::ResetForTesting();
    SetFileCallsForTesting(nullptr);
    log::SetSink(std::move(previousSink_));
  }

  std::filesystem::path File(const std::string& name) const { return engine_.dataDir() / name; }

  // Changes the file but not the records a manager has already loaded; a reset has to follow if
  // the manager was used before. A failed ASSERT leaves this helper, not the calling test, which
  // carries on with its failure recorded.
  template <class T>
  void Put(const std::string& name, const T& record) {
    std::string bytes, error;
    ASSERT_TRUE(EncodeSaveFile(record, bytes, error)) << error;
    ASSERT_TRUE(WriteFileAtomically(File(name), bytes, &error)) << error;
  }
  // Skips the encoder, so a test can place files it would not produce, such as cut-off, legacy or
  // plain text content.
  void PutBytes(const std::string& name, std::string_view bytes) {
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(File(name), bytes, &error)) << error;
  }
  // Uses EXPECT because ASSERT needs a function returning void. After a failed read or decode the
  // caller still gets a record, so a mismatch reported after that may be a mere consequence.
  template <class T>
  T Stored(const std::string& name) {
    T record;
    const FileRead read = ReadSaveFile(File(name));
    EXPECT_EQ(read.status, FileRead::Status::Read) << read.error;
    std::string error;
    EXPECT_TRUE(DecodeSaveFile(read.bytes, record, error)) << error;
    return record;
  }
  // Comparing whole records as text covers all the fields the JSON form writes, and a failure
  // prints both sides.
  static std::string Json(const SaveRecord& r) { return SaveRecordToJson(r); }

  // A call after a reset is what loads the files again, so tests fetch the manager anew there
  // instead of going on with an earlier reference.
  SaveGameManager& Manager() { return SaveGameManager::Instance(); }

  // Creates the ledger on first request and then returns the same one. Values set for a checkpoint
  // are therefore still there for the level end that follows, as they would be in a played level.
  LevelGoals& Goals() {
    if (goals_ == nullptr) goals_ = &engine_->CreateObject("Level").AddComponent<LevelGoals>();
    return *goals_;
  }
  // Saves in the middle of a level: the run is recorded and the level is not completed by it. The
  // hero's values are passed by position, so their order must match the manager's parameters.
  void Checkpoint(const Hero& h = {}) {
    Manager().UpdateLevelAndSaveGameIntermediate(
        h.levelUp, h.health, h.energy, h.attack, h.magic, h.sword, h.hasMagic, h.addHealth, h.addEnergy,
        h.experience, h.crystals, h.hp, h.mp, h.immortality, h.item1, h.item2, h.item3, h.item4, Goals());
  }
  // Takes the same arguments as a checkpoint, so a difference between the two results comes from
  // the manager's final operation and not from the input.
  void LevelEnd(const Hero& h = {}) {
    Manager().UpdateLevelAndSaveGameFinal(
        h.levelUp, h.health, h.energy, h.attack, h.magic, h.sword, h.hasMagic, h.addHealth, h.addEnergy,
        h.experience, h.crystals, h.hp, h.mp, h.immortality, h.item1, h.item2, h.item3, h.item4, Goals());
  }

  // One completed attempt goes with the flag because loading would otherwise raise a completed
  // record's count from 0 to 1.
  static LevelData Completed(int number) {
    LevelData l;
    l.LevelNumber = number;
    l.IsCompleted = true;
    l.NumberOfCompletedAttempts = 1;
    return l;
  }

  test::TestEngine engine_;
  // Points to a component owned by the engine's object, hence no deletion here.
  LevelGoals* goals_ = nullptr;
  std::vector<std::string> errors_;
  log::Sink previousSink_;
};

// Missing files are the normal first start: no error is logged, and the lists are present but
// empty, so readers can use them without a check. Level 1 is open although it has no record, which
// is why the current level is null.
TEST_F(SaveGameManagerTest, WithoutFilesAGameStartsNew) {
  SaveGameManager& m = Manager();
  EXPECT_EQ(Json(m.PlayerData), Json(SaveGameManager::NewPlayerData()));
  EXPECT_EQ(m.PlayerData.FullCrystals, 90);
  EXPECT_EQ(m.PlayerData.BoosterChests, std::vector<int32_t>{});
  EXPECT_EQ(m.GameData.Levels, Levels{});
  EXPECT_EQ(m.GameData.AdventureLevels, Levels{});
  EXPECT_EQ(m.AvailableLevels(), 1);
  EXPECT_EQ(m.AvailableAdventureLevels(), 1);
  EXPECT_EQ(m.CurrentLevel(), nullptr);
  EXPECT_EQ(m.CurrentLevelNumber, 1);
  EXPECT_EQ(m.CurrentGameType, GameType::HISTORY);
  // Loading alone must not create a file; that is left to a save.
  EXPECT_FALSE(std::filesystem::exists(File("PlayerData.db")));
  EXPECT_TRUE(errors_.empty());
}

// Loading adds up the unspent points and the four spent kinds and compares the sum with the hero
// level. A shortfall is added to the unspent points; a surplus is left alone.
TEST_F(SaveGameManagerTest, LoadingGivesOneSkillPointPerHeroLevelNeverTakingAny) {
  struct Case {
    float experience;
    int levelUp, health, energy, attack, magic;
    // A value of -1 means the level is not fixed by the table, and the result is compared with the
    // level the loaded record itself reports.
    int expectedLevelUp;
  };
  // With 1520 experience the level is 3 and 1 + 1 points are held, so one is missing and the
  // unspent points go from 1 to 2. In the last row the shortfall is 2 plus 2147483648, more than
  // an int32 holds, so the result stops at the maximum.
  const Case cases[] = {
      {900, 0, 0, 0, 0, 0, 2},  // hero level 2
      {899, 0, 0, 0, 0, 0, 1},
      {1520, 1, 0, 1, 0, 0, 2},                                     // level 3, two points held
      {900, 0, 3, 0, 0, 0, 0},                                      // more points than levels stay
      {std::numeric_limits<float>::infinity(), 0, 0, 0, 0, 0, -1},  // no hang; some level
      {400, std::numeric_limits<int32_t>::max(), 1, 1, 1, 1,
       std::numeric_limits<int32_t>::max()},  // no overflow
      {900, 0, std::numeric_limits<int32_t>::min(), 0, 0, 0, std::numeric_limits<int32_t>::max()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.experience);
    PlayerData p;
    p.FullExperience = c.experience;
    p.LevelUpPoints = c.levelUp;
    p.HealthPoints = c.health;
    p.EnergyPoints = c.energy;
    p.AttackPoints = c.attack;
    p.MagicPoints = c.magic;
    // The order matters: the file is written, the old manager dropped, and the next use loads the
    // new file. Without the reset the second case would still see the first one's record.
    Put("PlayerData.db", p);
    SaveGameManager::ResetForTesting();
    const PlayerData& loaded = Manager().PlayerData;
    if (c.expectedLevelUp >= 0)
      EXPECT_EQ(loaded.LevelUpPoints, c.expectedLevelUp);
    else
      EXPECT_EQ(loaded.LevelUpPoints, loaded.GetCurrentLevel());
    EXPECT_EQ(loaded.BoosterChests, std::vector<int32_t>{});  // absent in the file, empty once loaded
  }
}

// Two repairs are covered. A story record with some score but no checkpoints, whether its list is
// empty or absent, counts as completed; a single checkpoint means a run under way and prevents
// that. A completed record with 0 attempts is given 1, while a count of 3 stays.
TEST_F(SaveGameManagerTest, LoadingMarksStoryLevelsWithScoresAndNoRunAsCompleted) {
  struct Case {
    const char* what;
    std::optional<std::vector<int32_t>> checkPoints;
    float enemies, chests, crystals;
    bool completed;
    int attempts;
    bool expectCompleted;
    int expectAttempts;
  };
  const Case cases[] = {
      {"no run, chests scored", std::vector<int32_t>{}, 0, 0.5f, 0, false, 0, true, 1},
      {"a run under way", std::vector<int32_t>{3}, 0, 0.5f, 0, false, 0, false, 0},
      {"no list at all, crystals scored", std::nullopt, 0, 0, 0.1f, false, 0, true, 1},
      {"nothing scored", std::vector<int32_t>{}, 0, 0, 0, false, 0, false, 0},
      {"completed but never counted", std::vector<int32_t>{5}, 0, 0, 0, true, 0, true, 1},
      {"completed three times", std::nullopt, 1, 0, 0, true, 3, true, 3},
  };
  GameData game = SaveGameManager::NewGameData();
  for (const Case& c : cases) {
    // The first call appends a null entry and the second fills it with a record. The reference
    // holds until the list grows again, which happens in the next pass, where a new one is taken.
    LevelData& l = game.Levels->emplace_back().emplace();
    // The entry is already in the list, so the size is its number counted from 1.
    l.LevelNumber = static_cast<int32_t>(game.Levels->size());
    l.CheckPoints = c.checkPoints;
    l.PercentOfEnemies = c.enemies;
    l.PercentOfChests = c.chests;
    l.PercentOfCrystals = c.crystals;
    l.IsCompleted = c.completed;
    l.NumberOfCompletedAttempts = c.attempts;
  }
  game.AdventureLevels = game.Levels;  // the same records, which no repair touches
  Put("GameData.db", game);
  const GameData& loaded = Manager().GameData;
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(loaded.Levels->at(i)->IsCompleted, cases[i].expectCompleted);
    EXPECT_EQ(loaded.Levels->at(i)->NumberOfCompletedAttempts, cases[i].expectAttempts);
    EXPECT_EQ(loaded.AdventureLevels->at(i)->IsCompleted, cases[i].completed);
    EXPECT_EQ(loaded.AdventureLevels->at(i)->NumberOfCompletedAttempts, cases[i].attempts);
  }
}

// The two stored files come from a format without these members. Decoding leaves such a list
// absent, and loading turns it into an empty one while the other values, such as the 75 crystals,
// come through.
TEST_F(SaveGameManagerTest, OlderFilesGetTheListsTheyLackEmpty) {
  const std::string data = std::string(FENNEC_TEST_DATA_DIR) + "/nrbf/";
  PutBytes("PlayerData.db", ReadFile(data + "player_legacy_no_chests_member.db").value());
  PutBytes("GameData.db", ReadFile(data + "game_legacy_no_adventure_member.db").value());
  SaveGameManager& m = Manager();
  EXPECT_EQ(m.PlayerData.BoosterChests, std::vector<int32_t>{});
  EXPECT_EQ(m.PlayerData.FullCrystals, 75);
  EXPECT_EQ(m.GameData.AdventureLevels, Levels{});
  EXPECT_EQ(m.GameData.Levels->size(), 1u);
  EXPECT_TRUE(errors_.empty());

  // A file without any story list would leave every reader of the list to fail.
  Put("GameData.db", GameData{});
  // The manager has already loaded the legacy files, so the file just written is not seen until it
  // is reset.
  SaveGameManager::ResetForTesting();
  EXPECT_EQ(Manager().GameData.Levels, Levels{});
}

// The number of open levels is the completed records plus one for the next level. Twelve completed
// story levels stop at 10, while twelve adventure levels give 13. In the second case records 1 and
// 3 are completed, which opens 2 + 1 = 3 even though record 2 is not.
TEST_F(SaveGameManagerTest, OpenLevelsCountCompletedRecords) {
  struct Case {
    std::vector<bool> story, adventure;
    int levels, adventureLevels;
  };
  const Case cases[] = {
      {std::vector<bool>(12, true), std::vector<bool>(12, true), 10, 13},
      {{true, false, true}, {false, true}, 3, 2},
      {{false}, {}, 1, 1},
  };
  for (const Case& c : cases) {
    SaveGameManager& m = Manager();
    m.GameData = SaveGameManager::NewGameData();
    // The completed records all carry number 1, since the count goes by the flag and not by the
    // level number.
    for (bool done : c.story) m.GameData.Levels->push_back(done ? Completed(1) : LevelData{});
    for (bool done : c.adventure) m.GameData.AdventureLevels->push_back(done ? Completed(1) : LevelData{});
    EXPECT_EQ(m.AvailableLevels(), c.levels);
    EXPECT_EQ(m.AvailableAdventureLevels(), c.adventureLevels);
  }
}

// Level n is looked up at index n - 1 of the list its game type selects. Number 0 and a number one
// past the end give null instead of a read outside the list, and the survival type has no list to
// look in.
TEST_F(SaveGameManagerTest, CurrentLevelIsTheRecordAtTheLevelsPositionInItsList) {
  SaveGameManager& m = Manager();
  m.GameData.Levels = Levels{Completed(1), Completed(2), Completed(3)};
  m.GameData.AdventureLevels = Levels{Completed(1)};
  struct Case {
    GameType type;
    int number;
    LevelData* expected;
  };
  // The expected addresses are taken after both lists are filled. The loop changes just the type
  // and the number, so the lists do not move and the addresses stay valid.
  const Case cases[] = {
      {GameType::HISTORY, 2, &*m.GameData.Levels->at(1)},
      {GameType::HISTORY, 4, nullptr},
      {GameType::HISTORY, 0, nullptr},
      {GameType::ADVENTURE, 1, &*m.GameData.AdventureLevels->at(0)},
      {GameType::ADVENTURE, 2, nullptr},
      {GameType::SURVIVAL, 1, nullptr},
  };
  for (const Case& c : cases) {
    m.CurrentGameType = c.type;
    m.CurrentLevelNumber = c.number;
    EXPECT_EQ(m.CurrentLevel(), c.expected) << static_cast<int>(c.type) << " " << c.number;
  }
}

// Level 2 is played with a record for level 1 alone, so the save has to append one. Afterwards the
// run, the scores and the hero must agree in memory and in both files.
TEST_F(SaveGameManagerTest, ACheckpointSaveRecordsTheRunAndTheHeroInBothFiles) {
  SaveGameManager& m = Manager();
  // These three have no parameter in the save operations. They are given values unlike a new
  // record's to show that a save leaves them as they were.
  m.PlayerData.AdditionalLives = 2;
  m.PlayerData.DamageBoosters = 4;
  m.PlayerData.BoosterChests = std::vector<int32_t>{9};
  m.GameData.Levels = Levels{Completed(1)};
  m.CurrentLevelNumber = 2;
  LevelGoals& g = Goals();
  g.CheckPoints = {11, 12};
  g.SaveDestroyedObjects = {21};
  g.LeverArms = {0, 31};
  g.SavedStones = {{5, 1.5f, -2, 0}};
  g.SavedEnigma = SavedEnigma{2, true, false, true, true, false};
  g.EnemiesToKill = 8;
  g.KilledEnemies = 6;
  g.ChestsToOpen = 4;
  g.OpenedChests = {41};
  g.CrystalsToPick = 50;
  g.PickedCrystals = 10;
  Checkpoint();

  // An ASSERT, because the next line dereferences the entry at index 1 and must not run without
  // it.
  ASSERT_EQ(m.GameData.Levels->size(), 2u);
  const LevelData& l = *m.GameData.Levels->at(1);
  EXPECT_EQ(l.LevelNumber, 2);
  EXPECT_FALSE(l.IsCompleted);
  EXPECT_EQ(l.CheckPoints, g.CheckPoints);
  EXPECT_EQ(l.SaveDestroyedObjects, g.SaveDestroyedObjects);
  EXPECT_EQ(l.LeverArms, g.LeverArms);
  ASSERT_EQ(l.SavedStones->size(), 1u);
  EXPECT_EQ(l.SavedStones->at(0)->Y, -2);
  EXPECT_EQ(l.SavedEnigma->RelocationPoint, 2);
  EXPECT_EQ(l.OpenedChests, g.OpenedChests);
  EXPECT_EQ(l.KilledEnemies, 6);
  // The shares come from the ledger: 6 of 8 enemies is 0.75, one opened chest of 4 is 0.25, and 10
  // of 50 crystals is 0.2.
  EXPECT_EQ(l.PercentOfEnemies, 0.75f);
  EXPECT_EQ(l.PercentOfChests, 0.25f);
  EXPECT_EQ(l.PercentOfCrystals, 0.2f);
  EXPECT_EQ(l.BonusDroppedItems, std::nullopt);
  // A checkpoint does not finish the level, so no completion date may be set yet.
  EXPECT_FALSE(l.FirstCompletionTime.has_value());

  const PlayerData& p = m.PlayerData;
  EXPECT_EQ(p.LevelUpPoints, 1);
  EXPECT_EQ(p.MagicPoints, 5);
  EXPECT_EQ(p.FullExperience, 950);
  EXPECT_EQ(p.FullCrystals, 123);
  EXPECT_EQ(p.Immortality, 1);
  EXPECT_TRUE(p.HasSword && p.Item1 && p.Item3 && !p.Item2 && !p.Item4);
  EXPECT_EQ(p.AdditionalLives, 2);  // not the save's to change
  EXPECT_EQ(p.DamageBoosters, 4);
  EXPECT_EQ(p.BoosterChests, std::vector<int32_t>{9});

  EXPECT_EQ(Json(Stored<PlayerData>("PlayerData.db")), Json(m.PlayerData));
  EXPECT_EQ(Json(Stored<GameData>("GameData.db")), Json(m.GameData));
  EXPECT_TRUE(errors_.empty());
}

// Two checkpoints and one level end give a single attempt, so checkpoints are not counted. The end
// empties the lists that describe the run and drops the enigma, but keeps the opened chests, which
// belong to the score.
TEST_F(SaveGameManagerTest, ALevelEndCompletesTheLevelAndEmptiesItsRun) {
  SaveGameManager& m = Manager();
  m.CurrentLevelNumber = 1;
  LevelGoals& g = Goals();
  g.CheckPoints = {1};
  g.SavedStones = {{5, 1, 2, 3}};
  g.SavedEnigma = SavedEnigma{};
  g.OpenedChests = {7, 8};
  Checkpoint();
  Checkpoint();
  LevelEnd();
  const LevelData& l = *m.GameData.Levels->at(0);
  EXPECT_TRUE(l.IsCompleted);
  EXPECT_EQ(l.NumberOfCompletedAttempts, 1);
  // The list is empty and not absent, and loading reads that as no run under way.
  EXPECT_EQ(l.CheckPoints, std::vector<int32_t>{});
  EXPECT_EQ(l.SaveDestroyedObjects, std::vector<int32_t>{});
  EXPECT_EQ(l.LeverArms, std::vector<int32_t>{});
  EXPECT_EQ(l.SavedStones, std::vector<std::optional<SavedStone>>{});
  EXPECT_FALSE(l.SavedEnigma.has_value());
  EXPECT_EQ(l.OpenedChests, (std::vector<int32_t>{7, 8}));
  ASSERT_TRUE(l.FirstCompletionTime.has_value());
  EXPECT_EQ(l.FirstCompletionTime, SavedDateTime{kNow});

  engine_->Frame(3600);  // an hour later, the second completion keeps the first date
  LevelEnd();
  EXPECT_EQ(l.NumberOfCompletedAttempts, 2);
  EXPECT_EQ(l.FirstCompletionTime, SavedDateTime{kNow});
  EXPECT_EQ(Json(Stored<GameData>("GameData.db")), Json(m.GameData));
}

// An earlier result is kept where it is better, while the goals are replaced by the ledger's. Here
// 10 of 20 enemies beats 2 of 8, so the count 10 and the share 0.5 stay beside a new goal of 8.
// The kept share is therefore not recomputed from the stored pair, which would give 1.25.
TEST_F(SaveGameManagerTest, ASaveKeepsTheBestScoresAndTakesTheGoalsFromTheLedger) {
  SaveGameManager& m = Manager();
  LevelData record = Completed(1);
  record.EnemiesToKill = 20;
  record.KilledEnemies = 10;
  record.PercentOfEnemies = 0.5f;
  record.PickedCrystals = 30;
  record.PercentOfCrystals = 0.6f;
  record.OpenedChests = std::vector<int32_t>{1, 2, 3};
  m.GameData.Levels = Levels{record};
  LevelGoals& g = Goals();
  g.EnemiesToKill = 8;
  g.KilledEnemies = 2;
  g.CrystalsToPick = 40;
  g.PickedCrystals = 35;
  g.ChestsToOpen = 5;
  g.OpenedChests = {1, 2, 3, 4};
  Checkpoint();
  const LevelData& l = *m.GameData.Levels->at(0);
  EXPECT_EQ(l.EnemiesToKill, 8);
  EXPECT_EQ(l.KilledEnemies, 10);
  EXPECT_EQ(l.PercentOfEnemies, 0.5f);
  EXPECT_EQ(l.CrystalsToPick, 40);
  EXPECT_EQ(l.PickedCrystals, 35);
  // 35 of 40 crystals is 0.875, better than the stored 0.6, so count and share both move up.
  EXPECT_EQ(l.PercentOfCrystals, 0.875f);
  EXPECT_EQ(l.ChestsToOpen, 5);
  EXPECT_EQ(l.OpenedChests, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(l.PercentOfChests, 0.8f);
}

// The difficulty chosen in the menu picks which of three highscores may rise: 1 is easy, 2 medium,
// 3 hard. A score of 370 stays below the medium 400 and changes nothing, while 450 replaces it.
// Difficulty 4, a story level or an absent menu component leaves all three alone.
TEST_F(SaveGameManagerTest, OnlyAnAdventureLevelEndRaisesTheHighscoreOfItsDifficulty) {
  struct Case {
    GameType type;
    std::optional<int> difficulty;  // no main-menu component when absent
    int score;
    int easy, medium, hard;
  };
  const Case cases[] = {
      {GameType::HISTORY, 2, 999, 100, 400, 300},
      {GameType::ADVENTURE, 2, 370, 100, 400, 300},
      {GameType::ADVENTURE, 2, 450, 100, 450, 300},
      {GameType::ADVENTURE, 1, 150, 150, 400, 300},
      {GameType::ADVENTURE, 3, 301, 100, 400, 301},
      {GameType::ADVENTURE, 4, 999, 100, 400, 300},
      {GameType::ADVENTURE, std::nullopt, 999, 100, 400, 300},
  };
  StartOptions& options = engine_->CreateObject("MainMenu").AddComponent<StartOptions>();
  ASSERT_EQ(StartOptions::Current.get(), &options);
  for (const Case& c : cases) {
    SaveGameManager& m = Manager();
    LevelData record = Completed(1);
    record.HighscoreEasy = 100;
    record.HighscoreMedium = 400;
    record.HighscoreHard = 300;
    m.GameData.Levels = Levels{record};
    // Both lists hold the same record, so whichever type a case uses, there is a level 1 to save
    // into and the starting scores are equal.
    m.GameData.AdventureLevels = Levels{record};
    m.CurrentGameType = c.type;
    m.CurrentLevelNumber = 1;
    // The component itself still exists when the pointer is null and holds difficulty 1. Were it
    // used regardless, the score of 999 would lift the easy highscore above 100 and the case would
    // fail.
    StartOptions::Current = c.difficulty ? &options : nullptr;
    options.AdventureLevelComplexity = c.difficulty.value_or(1);
    Goals().Score = c.score;
    LevelEnd();
    const LevelData& l = *m.CurrentLevel();
    EXPECT_EQ(l.HighscoreEasy, c.easy) << c.score;
    EXPECT_EQ(l.HighscoreMedium, c.medium) << c.score;
    EXPECT_EQ(l.HighscoreHard, c.hard) << c.score;
  }
  // The pointer is static and reaches beyond this test, so it is cleared here whatever the last
  // row of the table left in it.
  StartOptions::Current = nullptr;
}

// Saving level 3 into an empty list first fills positions 1 and 2 with numbered records, because
// levels are found by position. Survival has no list, so its level end skips the level record but
// must still write the hero.
TEST_F(SaveGameManagerTest, SavesPastAGapOrWithoutALevelListNeverLoseTheHero) {
  SaveGameManager& m = Manager();
  m.CurrentLevelNumber = 3;  // levels 1 and 2 have no record yet
  Checkpoint();
  ASSERT_EQ(m.GameData.Levels->size(), 3u);
  EXPECT_EQ(m.GameData.Levels->at(1)->LevelNumber, 2);
  EXPECT_EQ(m.GameData.Levels->at(2)->LevelNumber, 3);
  EXPECT_EQ(m.CurrentLevel(), &*m.GameData.Levels->at(2));

  m.CurrentGameType = GameType::SURVIVAL;
  Hero h;
  h.crystals = 777;
  LevelEnd(h);
  EXPECT_EQ(Stored<PlayerData>("PlayerData.db").FullCrystals, 777);
  EXPECT_EQ(m.GameData.Levels->size(), 3u);
}

// Follows a damaged file through its stages: the load logs it and goes on with a new record, the
// file itself stays untouched, and the first save moves its content to a copy before writing.
TEST_F(SaveGameManagerTest, ADamagedFileIsLoggedReplacedByANewRecordAndKeptAside) {
  const std::string big = ReadFile(std::string(FENNEC_TEST_DATA_DIR) + "/nrbf/game_big.db").value();
  const std::string truncated = big.substr(0, big.size() / 2);
  PutBytes("GameData.db", truncated);
  PutBytes("PlayerData.db", "not a save file at all");
  SaveGameManager& m = Manager();
  // The errors come in load order, player data before game data, although the files were placed
  // the other way round. The manager has to be fetched first, since that is what triggers the
  // load.
  ASSERT_EQ(errors_.size(), 2u);
  EXPECT_NE(errors_[0].find(
                "PlayerData.db: not a save file the game can read: byte 0: this is not an MS-NRBF stream"),
            std::string::npos)
      << errors_[0];
  // The position where decoding of the cut-off file stops depends on its content, so the check
  // ends before the number.
  EXPECT_NE(errors_[1].find("GameData.db: not a save file the game can read: byte "), std::string::npos)
      << errors_[1];
  EXPECT_EQ(Json(m.PlayerData), Json(SaveGameManager::NewPlayerData()));
  EXPECT_EQ(Json(m.GameData), Json(SaveGameManager::NewGameData()));
  // The damaged files stay until the next save...
  EXPECT_EQ(ReadFile(File("GameData.db")), truncated);

  m.Save();
  // ...which writes valid files and keeps copies of the damaged ones beside them.
  EXPECT_EQ(Json(Stored<PlayerData>("PlayerData.db")), Json(SaveGameManager::NewPlayerData()));
  EXPECT_EQ(Json(Stored<GameData>("GameData.db")), Json(SaveGameManager::NewGameData()));
  EXPECT_EQ(ReadFile(File("GameData.db.unreadable")), truncated);
  EXPECT_EQ(ReadFile(File("PlayerData.db.unreadable")), "not a save file at all");
  EXPECT_EQ(errors_.size(), 2u);

  m.Save();  // only the first save keeps a copy
  EXPECT_FALSE(std::filesystem::exists(File("PlayerData.db.unreadable.2")));

  // A file damaged in a later run is kept beside the first, not over it.
  PutBytes("PlayerData.db", "damaged again");
  // Stands for a restart of the game: the new damage is noticed at the load, and the next free
  // name gets the suffix .2.
  SaveGameManager::ResetForTesting();
  Manager().SavePlayerData();
  EXPECT_EQ(ReadFile(File("PlayerData.db.unreadable")), "not a save file at all");
  EXPECT_EQ(ReadFile(File("PlayerData.db.unreadable.2")), "damaged again");
}

TEST_F(SaveGameManagerTest, WhateverFailsTheFolderHoldsASave) {
  // The first save after a damaged load copies the file aside, then writes. Should the
  // copy fail, nothing is written; should the write fail, the damaged file is still in
  // its place beside its copy. Either way the next save tries again.
  using Call = test::FileFaults::Call;
  struct Case {
    Call call;
    int nth;  // the copy writes once and flushes twice (itself and its folder)
    bool copied;
  };
  // The first write and the second flush belong to the copy, and a failure there leaves no copy
  // behind. The second write, the temporary file and the rename belong to the save itself, which
  // begins once the copy is complete.
  const Case cases[] = {
      {Call::Write, 1, false}, {Call::Fsync, 2, false}, {Call::Mkstemp, 1, true},
      {Call::Write, 2, true},  {Call::Rename, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(test::FileFaults::kNames[static_cast<size_t>(c.call)]) + " #" +
                 std::to_string(c.nth));
    // Copies left by the previous case would otherwise take the name this case checks.
    for (const auto& e : std::filesystem::directory_iterator(engine_.dataDir()))
      std::filesystem::remove(e.path());
    SaveGameManager::ResetForTesting();
    PutBytes("PlayerData.db", "not a save file at all");
    SaveGameManager& m = Manager();
    // The load has just logged the damaged file; clearing it lets the count below stand for the
    // failed save alone.
    errors_.clear();
    {
      // The faults are set up after the load, so their counts begin with the calls of the save.
      // They end with this block, and the second save runs on working calls.
      test::FileFaults faults;
      faults.Fail(c.call, c.nth, ENOSPC);
      m.SavePlayerData();
    }
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_EQ(ReadFile(File("PlayerData.db")), "not a save file at all");
    EXPECT_EQ(ReadFile(File("PlayerData.db.unreadable")),
              c.copied ? std::optional<std::string>("not a save file at all") : std::nullopt);
    m.SavePlayerData();
    EXPECT_EQ(Json(Stored<PlayerData>("PlayerData.db")), Json(SaveGameManager::NewPlayerData()));
    // The copy must be right after the retry too, whether the first attempt had already made it or
    // the second had to.
    EXPECT_EQ(ReadFile(File("PlayerData.db.unreadable")), "not a save file at all");
  }
}

TEST_F(SaveGameManagerTest, AFileTheSystemCannotReadIsNeverWrittenOver) {
  // A valid save, and the calls of its load failing once or from then on: only a
  // file that is not there is a new game. Either the retry reads it, or a save keeps
  // a copy before writing, or it does not write.
  using Call = test::FileFaults::Call;
  PlayerData progress = SaveGameManager::NewPlayerData();
  // A new game starts with 90 crystals, so 4321 found on disk proves that it is the old progress
  // and not a new record written over it.
  progress.FullCrystals = 4321;
  progress.FullExperience = 950;
  progress.LevelUpPoints = 2;
  struct Case {
    Call call;
    int error;
    bool onward;
    bool loads;
  };
  // With a single failure the retry gets the record, whatever the error. When the call keeps
  // failing, the manager holds a new record in memory, and that must not replace the valid file
  // unless a copy exists.
  const Case cases[] = {
      {Call::Open, EIO, false, true}, {Call::Open, EACCES, false, true}, {Call::Fstat, EIO, false, true},
      {Call::Read, EIO, false, true}, {Call::Open, EIO, true, false},    {Call::Fstat, EIO, true, false},
      {Call::Read, EIO, true, false}, {Call::Open, EACCES, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(test::FileFaults::kNames[static_cast<size_t>(c.call)]) +
                 (c.onward ? " failing every time" : " failing once") + ", errno " + std::to_string(c.error));
    for (const auto& e : std::filesystem::directory_iterator(engine_.dataDir()))
      std::filesystem::remove(e.path());
    SaveGameManager::ResetForTesting();
    errors_.clear();
    Put("PlayerData.db", progress);
    {
      test::FileFaults faults;
      faults.Fail(c.call, 1, c.error, c.onward);
      SaveGameManager& m = Manager();
      EXPECT_EQ(m.PlayerData.FullCrystals, c.loads ? 4321 : 90);
      // The failed first attempt is logged even when the retry succeeds.
      ASSERT_FALSE(errors_.empty());
      EXPECT_NE(errors_[0].find("cannot read "), std::string::npos) << errors_[0];
      EXPECT_NE(errors_[0].find("PlayerData.db"), std::string::npos) << errors_[0];
      m.PlayerData.HpBottles = 3;
      // The save runs inside the block, so calls that fail permanently also fail for the attempt
      // to set the old file aside.
      m.SavePlayerData();
    }
    // The player's progress is still on disk: in its file, or in the copy kept aside.
    const FileRead file = ReadSaveFile(File("PlayerData.db"));
    const FileRead copy = ReadSaveFile(File("PlayerData.db.unreadable"));
    PlayerData onDisk, aside;
    std::string error;
    // Decoding is tried just when the read succeeded; a missing file or copy simply counts as not
    // holding the progress.
    const bool inFile = file.status == FileRead::Status::Read && DecodeSaveFile(file.bytes, onDisk, error) &&
                        onDisk.FullCrystals == 4321;
    const bool inCopy = copy.status == FileRead::Status::Read && DecodeSaveFile(copy.bytes, aside, error) &&
                        aside.FullCrystals == 4321;
    EXPECT_TRUE(inFile || inCopy);
    if (c.loads) {
      EXPECT_EQ(onDisk.HpBottles, 3);  // loaded, then saved as usual
    }
  }
}

// Null entries are valid content and log no error. A null level is replaced by a record numbered
// from its position, while null stones can be removed because their position carries no meaning.
TEST_F(SaveGameManagerTest, NullLevelsBecomeNewRecordsAndNullStonesAreDropped) {
  // Levels are found by position: a null keeps the later records at their numbers.
  GameData game = SaveGameManager::NewGameData();
  LevelData first = Completed(1);
  first.SavedStones =
      std::vector<std::optional<SavedStone>>{std::nullopt, SavedStone{7, 1, 2, 3}, std::nullopt};
  game.Levels = Levels{first, std::nullopt, Completed(3)};
  game.AdventureLevels = Levels{std::nullopt, Completed(2)};
  Put("GameData.db", game);
  const GameData& loaded = Manager().GameData;
  ASSERT_EQ(loaded.Levels->size(), 3u);
  // Everything but the number is left at its default, so the replacement is neither completed nor
  // scored and does not open a further level.
  LevelData standIn;
  standIn.LevelNumber = 2;
  EXPECT_EQ(loaded.Levels->at(1), standIn);
  EXPECT_EQ(loaded.Levels->at(2)->LevelNumber, 3);
  EXPECT_EQ(loaded.Levels->at(0)->SavedStones,
            (std::vector<std::optional<SavedStone>>{SavedStone{7, 1, 2, 3}}));
  ASSERT_EQ(loaded.AdventureLevels->size(), 2u);
  EXPECT_EQ(loaded.AdventureLevels->at(0)->LevelNumber, 1);
  EXPECT_EQ(Manager().AvailableLevels(), 3);  // two completed records
  EXPECT_TRUE(errors_.empty());
}

// The existing file must keep its bytes when the disk fills up during a save, and the call must
// return so the game can go on. A later save then writes the values still held in memory.
TEST_F(SaveGameManagerTest, AFailedSaveLeavesThePreviousFileWholeAndReturns) {
  SaveGameManager& m = Manager();
  m.PlayerData.FullCrystals = 500;
  m.SavePlayerData();
  const std::optional<std::string> before = ReadFile(File("PlayerData.db"));
  ASSERT_TRUE(before.has_value());

  {
    test::FileFaults faults;  // half a write goes through, then the disk is full
    faults.ShortWrites();
    // With short writes the first call accepts part of the data, so the second is the one for the
    // rest, and its failure falls in the middle of the file.
    faults.Fail(test::FileFaults::Call::Write, 2, ENOSPC);
    m.PlayerData.FullCrystals = 1;
    m.SavePlayerData();
  }
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("PlayerData.db: write:"), std::string::npos) << errors_[0];
  EXPECT_EQ(ReadFile(File("PlayerData.db")), before);
  EXPECT_EQ(m.PlayerData.FullCrystals, 1);  // the records in memory are as the caller left them
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(engine_.dataDir()))
    names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"PlayerData.db"});  // no temporary file left behind

  m.SavePlayerData();
  EXPECT_EQ(Stored<PlayerData>("PlayerData.db").FullCrystals, 1);
}

// Both files are saved first so that there is something to delete. The records in memory are
// replaced as well, otherwise the next save would bring the old progress back.
TEST_F(SaveGameManagerTest, ANewGameDeletesBothFilesAndWritesNothing) {
  SaveGameManager& m = Manager();
  m.GameData.Levels->push_back(Completed(1));
  m.PlayerData.FullCrystals = 5;
  m.Save();
  m.StartNewGame();
  EXPECT_FALSE(std::filesystem::exists(File("PlayerData.db")));
  EXPECT_FALSE(std::filesystem::exists(File("GameData.db")));
  EXPECT_EQ(Json(m.PlayerData), Json(SaveGameManager::NewPlayerData()));
  EXPECT_EQ(Json(m.GameData), Json(SaveGameManager::NewGameData()));
}

// The file is changed from 40 to 41 behind a manager that has already loaded it. The later use
// returns the same object with 40, so the records in memory take precedence until a reset.
TEST_F(SaveGameManagerTest, TheFilesAreReadOnceAtFirstUse) {
  PlayerData p = SaveGameManager::NewPlayerData();
  p.FullCrystals = 40;
  Put("PlayerData.db", p);
  SaveGameManager& m = Manager();
  EXPECT_EQ(m.PlayerData.FullCrystals, 40);
  p.FullCrystals = 41;
  Put("PlayerData.db", p);
  EXPECT_EQ(&Manager(), &m);
  EXPECT_EQ(Manager().PlayerData.FullCrystals, 40);
}

}  // namespace
}  // namespace fennec
