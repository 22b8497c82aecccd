#include <gtest/gtest.h>
#include <sys/wait.h>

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
    EXPECT_TRUE(test::SameJsonText(r.out, ReadFile(kData + name + ".json").value(), where))
        << name << ": " << where;
  }
}

TEST(SaveCommand, WriteEncodesJsonThatDumpAndCheckReadBack) {
  test::TempDir tmp;
  const std::string out = (tmp.path() / "GameData.db").string();
  for (const char* name : {"game_big", "game_nulls_and_kinds"}) {
    SCOPED_TRACE(name);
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
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace fennec
