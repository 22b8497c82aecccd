// Our writer's files, read back by a genuine .NET BinaryFormatter (Mono) into the same
// values. The peer's sources are in tests/data/nrbf-peer; the test builds them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "persistence/save_file_codec.h"
#include "persistence/save_file_json.h"
#include "persistence/save_game_manager.h"
#include "platform/services/file_system.h"
#include "support/save_json_compare.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

namespace fs = std::filesystem;

// Output and exit code of a shell command, its standard error folded in.
std::pair<int, std::string> Shell(const std::string& command) {
  std::string out;
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (p == nullptr) return {-1, "popen failed"};
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
  const int status = ::pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// The peer, built with mcs into the build tree when missing or older than its sources.
// Empty when Mono is not installed; a failed build fails the test.
std::string Peer() {
  if (Shell("command -v mcs && command -v mono").first != 0) return "";
  const fs::path sources = fs::path(FENNEC_TEST_DATA_DIR) / "nrbf-peer";
  const fs::path dir = fs::path(FENNEC_TEST_BUILD_DIR) / "nrbf-peer";
  const fs::path exe = dir / "FennecSaves.exe";
  std::string list;
  bool stale = !fs::exists(exe);
  for (const char* name : {"Model.cs", "GraphJson.cs", "Fixtures.cs", "NrbfRecords.cs", "Program.cs"}) {
    list += " " + (sources / name).string();
    stale = stale || fs::last_write_time(sources / name) > fs::last_write_time(exe);
  }
  if (stale) {
    // Tests run in parallel: each builds in a folder of its own and renames into place.
    // The assembly must be named FennecSaves, the library name our files carry.
    const fs::path own = dir / std::to_string(::getpid());
    fs::create_directories(own);
    const auto [code, out] =
        Shell("mcs -langversion:7.2 -optimize+ -warn:4 -out:" + (own / "FennecSaves.exe").string() + list);
    EXPECT_EQ(code, 0) << out;
    fs::rename(own / "FennecSaves.exe", exe);
    fs::remove_all(own);
  }
  return exe.string();
}

PlayerData FullPlayer() {
  PlayerData p;
  p.AdditionalLives = 3;
  p.AdditionalHealth = 12.5f;
  p.AdditionalEnergy = -0.0f;
  p.FullExperience = 1520;
  p.FullCrystals = std::numeric_limits<float>::max();
  p.LevelUpPoints = std::numeric_limits<int32_t>::min();
  p.HealthPoints = 1;
  p.EnergyPoints = 2;
  p.AttackPoints = 3;
  p.MagicPoints = std::numeric_limits<int32_t>::max();
  p.HpBottles = std::numeric_limits<float>::denorm_min();
  p.MpBottles = 0.1f;
  p.Immortality = std::numeric_limits<float>::quiet_NaN();
  p.HasSword = true;
  p.DamageBoosters = 5;
  p.HealthBoosters = 6;
  p.ExpBoosters = 7;
  p.CrystalsBoosters = 8;
  p.TimeBoosters = 9;
  p.Item2 = p.Item4 = true;
  p.BoosterChests = std::vector<int32_t>{1, 2, 3};
  return p;
}

LevelData FullLevel(int number) {
  LevelData l;
  l.LevelNumber = number;
  l.IsCompleted = true;
  l.CheckPoints = std::vector<int32_t>{11, 12};
  l.SaveDestroyedObjects = std::vector<int32_t>{21};
  l.LeverArms = std::vector<int32_t>{0};
  l.SavedStones = std::vector<std::optional<SavedStone>>{
      SavedStone{1, 10.25f, 0.125f, 0}, SavedStone{2, -1.5f, 3, 4}, SavedStone{3, 0, 0, -0.0f}};
  l.SavedEnigma = SavedEnigma{4, true, false, true, false, true};
  l.EnemiesToKill = 21;
  l.KilledEnemies = 16;
  l.ChestsToOpen = 5;
  l.OpenedChests = std::vector<int32_t>(300, 77);
  l.CrystalsToPick = 61;
  l.PickedCrystals = 41;
  l.PercentOfEnemies = 16.0f / 21;
  l.PercentOfChests = 0.6f;
  l.PercentOfCrystals = 41.0f / 61;
  l.NumberOfCompletedAttempts = 2;
  l.FirstCompletionTime = SavedDateTime{DateTime{638453322150000000}};
  l.HighscoreEasy = 100;
  l.HighscoreMedium = 200;
  l.HighscoreHard = 300;
  return l;
}

// Every kind of record our writer emits: both roots, each record class (first and
// later instances), lists empty (one shared array), absent and full, nulls inside
// lists of records, dates of each kind and absent under the one declared type,
// extreme floats and ints.
std::vector<std::pair<std::string, SaveRecord>> Cases() {
  std::vector<std::pair<std::string, SaveRecord>> cases;
  cases.emplace_back("new_player", SaveGameManager::NewPlayerData());
  cases.emplace_back("full_player", FullPlayer());
  PlayerData noChests = FullPlayer();
  noChests.BoosterChests.reset();
  noChests.FullCrystals = std::numeric_limits<float>::infinity();
  noChests.HpBottles = -std::numeric_limits<float>::infinity();
  cases.emplace_back("player_without_chests", noChests);
  cases.emplace_back("new_game", SaveGameManager::NewGameData());

  GameData game = SaveGameManager::NewGameData();
  game.Levels->push_back(FullLevel(1));
  LevelData bare;  // every list, the enigma and the date absent
  bare.LevelNumber = 2;
  game.Levels->push_back(bare);
  LevelData emptied = FullLevel(3);  // a finished run: empty lists
  emptied.CheckPoints.emplace();
  emptied.SaveDestroyedObjects.emplace();
  emptied.LeverArms.emplace();
  emptied.SavedStones.emplace();
  emptied.SavedEnigma.reset();
  game.Levels->push_back(emptied);
  for (int i = 1; i <= 16; ++i) {
    LevelData a = i % 2 == 0 ? FullLevel(i) : bare;
    a.LevelNumber = i;
    game.AdventureLevels->push_back(a);
  }
  cases.emplace_back("full_game", game);

  GameData dateLater;  // the first record without a date, a later one with
  dateLater.Levels = std::vector<std::optional<LevelData>>{bare, FullLevel(2)};
  cases.emplace_back("game_without_adventure", dateLater);

  GameData nulls;  // nulls inside every list of records, and a date of every kind
  LevelData utc = FullLevel(1), unspecified = FullLevel(3);
  utc.FirstCompletionTime->kind = SavedDateTime::Kind::Utc;
  unspecified.FirstCompletionTime->kind = SavedDateTime::Kind::Unspecified;
  utc.SavedStones->insert(utc.SavedStones->begin() + 1, std::nullopt);
  unspecified.SavedStones->push_back(std::nullopt);
  nulls.Levels =
      std::vector<std::optional<LevelData>>{utc, std::nullopt, unspecified, std::nullopt, std::nullopt};
  nulls.AdventureLevels = std::vector<std::optional<LevelData>>{std::nullopt, FullLevel(2)};
  cases.emplace_back("game_with_nulls", nulls);
  return cases;
}

TEST(GenuinePeer, ReadsEveryKindOfRecordOurWriterWritesIntoTheSameValues) {
  const std::string peer = Peer();
  if (peer.empty()) GTEST_SKIP() << "Mono is not installed (Debian packages mono-mcs and mono-runtime)";
  test::TempDir tmp;
  for (const auto& [name, record] : Cases()) {
    SCOPED_TRACE(name);
    std::string bytes, error;
    ASSERT_TRUE(std::visit([&](const auto& r) { return EncodeSaveFile(r, bytes, error); }, record)) << error;
    const std::string file = (tmp.path() / (name + ".db")).string();
    ASSERT_TRUE(WriteFileAtomically(file, bytes, &error)) << error;
    const auto [code, out] = Shell("mono " + peer + " dump --strict " + file);
    ASSERT_EQ(code, 0) << out;
    std::string where;
    EXPECT_TRUE(test::SameJsonText(out, SaveRecordToJson(record), where)) << where << "\n"
                                                                          << out.substr(0, 2000);
  }
}

TEST(GenuinePeer, ReadsEveryGenuineFileAsOurWriterWritesItAgain) {
  const std::string peer = Peer();
  if (peer.empty()) GTEST_SKIP() << "Mono is not installed (Debian packages mono-mcs and mono-runtime)";
  test::TempDir tmp;
  const fs::path data = fs::path(FENNEC_TEST_DATA_DIR) / "nrbf";
  for (const char* name :
       {"player_new", "player_null_chests", "player_legacy_no_chests_member", "game_empty",
        "game_null_adventure", "game_legacy_no_adventure_member", "game_big", "game_nulls_and_kinds"}) {
    SCOPED_TRACE(name);
    const FileRead genuine = ReadSaveFile(data / (std::string(name) + ".db"));
    ASSERT_EQ(genuine.status, FileRead::Status::Read) << genuine.error;
    SaveRecord record;
    std::string bytes, error;
    ASSERT_TRUE(DecodeSaveFile(genuine.bytes, record, error)) << error;
    ASSERT_TRUE(std::visit([&](const auto& r) { return EncodeSaveFile(r, bytes, error); }, record)) << error;
    const std::string file = (tmp.path() / (std::string(name) + ".db")).string();
    ASSERT_TRUE(WriteFileAtomically(file, bytes, &error)) << error;
    const auto [code, out] = Shell("mono " + peer + " dump --strict " + file);
    ASSERT_EQ(code, 0) << out;
    std::string where;
    EXPECT_TRUE(test::SameJsonText(out, ReadFile(data / (std::string(name) + ".json")).value(), where))
        << where << "\n"
        << out.substr(0, 2000);
  }
}

}  // namespace
}  // namespace fennec
