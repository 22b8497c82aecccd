/*
 * Drives the save subcommands dump, write and check as a user would, comparing exit codes,
 * messages and the files left on disk. Pairs of .db and .json files in the test data serve as the
 * reference in both directions. Exit code 1 stands for content that cannot be read or encoded, and
 * 2 for a wrong command line or an output path that is refused. After a failure the tests also
 * look at the disk, where no output may appear and what stood there must remain.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/services/file_system.h"
#include "support/fennec_run.h"
#include "support/save_json_compare.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

const std::string kData = std::string(FENNEC_TEST_DATA_DIR) + "/nrbf/";

using Result = test::FennecRun;

Result Fennec(const std::string& args) { return test::RunFennec(args); }

TEST(SaveCommand, DumpPrintsEveryGenuineFileAsItsJson) {
  for (const char* name :
       {"player_new", "player_null_chests", "player_legacy_no_chests_member", "game_empty",
        "game_null_adventure", "game_legacy_no_adventure_member", "game_big", "game_nulls_and_kinds"}) {
    const Result r = Fennec("save dump " + kData + name + ".db");
    EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
    std::string where;
    // SameJsonText reports through where, which is printed on a mismatch; value() throws if the
    // reference file is missing, so that fails the test too.
    EXPECT_TRUE(test::SameJsonText(r.out, ReadFile(kData + name + ".json").value(), where))
        << name << ": " << where;
  }
}

TEST(SaveCommand, WriteEncodesJsonThatDumpAndCheckReadBack) {
  test::TempDir tmp;
  const std::string out = (tmp.path() / "GameData.db").string();
  for (const char* name : {"game_big", "game_nulls_and_kinds"}) {
    SCOPED_TRACE(name);
    // Both rounds write to the same path, so the second also replaces the file of the first.
    Result w = Fennec("save write " + kData + name + ".json " + out);
    ASSERT_EQ(w.exitCode, 0) << w.err;
    const Result dump = Fennec("save dump " + out);
    std::string where;
    EXPECT_TRUE(test::SameJsonText(dump.out, ReadFile(kData + name + ".json").value(), where)) << where;
    const Result check = Fennec("save check " + out);
    EXPECT_EQ(check.exitCode, 0);
    EXPECT_EQ(check.out, out + ": a GameData save file that decodes cleanly\n");
  }

  // A new player record has nothing to choose: the genuine bytes.
  const std::string player = (tmp.path() / "PlayerData.db").string();
  ASSERT_EQ(Fennec("save write " + kData + "player_new.json " + player).exitCode, 0);
  EXPECT_EQ(ReadFile(player), ReadFile(kData + "player_new.db"));
}

TEST(SaveCommand, BadFilesFailWithTheReasonAndBadUsageWithTwo) {
  test::TempDir tmp;
  const std::string damaged = (tmp.path() / "damaged.db").string();
  // Only bytes 0 to 99 are kept, so what starts at byte 95 has five bytes left, too few for the
  // class name; the check has to name that offset.
  ASSERT_TRUE(WriteFileAtomically(damaged, ReadFile(kData + "player_new.db").value().substr(0, 100)));
  const std::string badJson = (tmp.path() / "bad.json").string();
  ASSERT_TRUE(WriteFileAtomically(badJson, R"({"class": "PlayerData", "fields": {"Gold": 1}})"));
  const std::string out = (tmp.path() / "out.db").string();
  struct Case {
    std::string args;
    int code;
    std::string err;
  };
  const Case cases[] = {
      {"save check " + damaged, 1, damaged + ": byte 95: a class name runs past the end of the file"},
      {"save dump " + damaged, 1, "a class name runs past the end of the file"},
      {"save check " + (tmp.path() / "absent.db").string(), 1, "No such file or directory"},
      {"save write " + badJson + " " + out, 1, "PlayerData has no member \"Gold\""},
      {"save", 2, "save: expected 'save dump FILE'"},
      {"save dump", 2, "save: expected"},
      {"save dump a b", 2, "save: expected"},
      {"save write a.json", 2, "save: expected"},
      {"save frob x", 2, "save: expected"},
      {"save check --strict x", 2, "save check: unknown option --strict"},
  };
  for (const Case& c : cases) {
    const Result r = Fennec(c.args);
    EXPECT_EQ(r.exitCode, c.code) << c.args;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n  said: " << r.err;
  }
  // The write of the bad JSON was given this path, and its failure must not leave even an empty
  // file there.
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(SaveCommand, WritesOnlyARegularFileOrANewNameInAFolder) {
  test::TempDir tmp;
  const std::string json = kData + "player_new.json";
  const auto at = [&](const char* name) { return (tmp.path() / name).string(); };
  // Used in two roles: as the parent in kept.db/x, where a file cannot serve as a folder, and at
  // the end as a file that may be replaced.
  ASSERT_TRUE(WriteFileAtomically(at("kept.db"), "kept"));
  // A device through a link of the test's own: a mistake replaces the link, never /dev.
  std::filesystem::create_symlink("/dev/full", at("full"));
  // Nobody reads from this pipe, and an ordinary open for writing would wait for a reader, so the
  // refusal must come before one.
  ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(at("folder"));
  const std::pair<std::string, std::string> refused[] = {
      {at("full"), "not a regular file"},
      {at("pipe"), "not a regular file"},
      {at("folder"), "a folder, not a file"},
      {at("missing/PlayerData.db"), "the folder " + at("missing") + " does not exist"},
      {at("kept.db/x"), "the folder " + at("kept.db") + " is not a folder"},
  };
  for (const auto& [out, message] : refused) {
    SCOPED_TRACE(out);
    const Result r = Fennec("save write " + json + " " + out);
    EXPECT_EQ(r.exitCode, 2);
    // Position 0 means that stderr begins with this message, and the newline count below allows no
    // second line.
    EXPECT_EQ(r.err.find("fennec: save write: " + out + ": " + message), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // The refusals must leave each thing as it was: the link still a link, the pipe still a pipe, no
  // parent folder made and the old file's content intact.
  EXPECT_TRUE(std::filesystem::is_symlink(at("full")));
  EXPECT_TRUE(std::filesystem::is_fifo(at("pipe")));
  EXPECT_FALSE(std::filesystem::exists(at("missing")));
  EXPECT_EQ(ReadFile(at("kept.db")), "kept");

  ASSERT_EQ(Fennec("save write " + json + " " + at("kept.db")).exitCode, 0);  // an existing file is replaced
  EXPECT_EQ(ReadFile(at("kept.db")), ReadFile(kData + "player_new.db"));
}

TEST(SaveCommand, NothingIsWrittenThatTheGameCouldNotRead) {
  test::TempDir tmp;
  const std::string out = (tmp.path() / "PlayerData.db").string();
  // 300,000 chests encode to more than the 1 MiB the game reads.
  std::string chests = "[0";
  // The text starts with one chest and the loop adds 299,999; the closing bracket comes with the
  // replacement below.
  for (int i = 1; i < 300'000; ++i) chests += ",0";
  std::string player = ReadFile(kData + "player_new.json").value();
  // 19 is the length of the searched text, "BoosterChests": [] with its quotes, colon and space.
  // If the reference file no longer held it, replace would throw.
  player.replace(player.find("\"BoosterChests\": []"), 19, "\"BoosterChests\": " + chests + "]");
  ASSERT_TRUE(WriteFileAtomically(tmp.path() / "many.json", player));
  ASSERT_TRUE(
      WriteFileAtomically(tmp.path() / "deep.json", std::string(100'000, '[') + std::string(100'000, ']')));
  // The first case fails on the encoded size, 1200863 bytes against 1048576, the others on the
  // input itself. /dev/zero has no end, so the reader must stop at its limit. A folder given as
  // input exits with 1, whereas one given as output exits with 2.
  const std::pair<std::string, std::string> cases[] = {
      {(tmp.path() / "many.json").string(),
       out + ": not written: the save file would be 1200863 bytes, more than the 1 MiB the game reads"},
      {(tmp.path() / "deep.json").string(),
       (tmp.path() / "deep.json").string() + ": its lists and objects nest more than 512 deep"},
      {"/dev/zero", "/dev/zero: larger than the limit of 16 MiB"},
      {tmp.path().string(), tmp.path().string() + ": a folder, not a file"},
  };
  for (const auto& [json, message] : cases) {
    SCOPED_TRACE(json);
    const Result r = Fennec("save write " + json + " " + out);
    EXPECT_EQ(r.exitCode, 1);
    // Compared whole, so nothing else may appear on stderr.
    EXPECT_EQ(r.err, "fennec: " + message + "\n");
  }
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace fennec
