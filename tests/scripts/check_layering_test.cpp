// The layering check is what keeps the engine free of the game and makes every new edge
// between game folders deliberate; these run it on small trees of its own.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/file_system.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// What one run of the script left behind. The -1 stands until a normal exit replaces it, and it
// matches neither the 0 nor the 1 that the cases expect.
struct LayeringRun {
  int exitCode = -1;
  std::string err;
};

// Files as (path under src/, text); the allow-list as its text.
LayeringRun RunCheck(const std::vector<std::pair<std::string, std::string>>& files,
                     const std::string& allow) {
  // Each run gets a tree of its own, so no file of one case can reach the next.
  test::TempDir dir;
  for (const auto& [path, text] : files) test::WriteText(dir.path() / "src", path, text);
  test::WriteText(dir.path(), "allow.txt", allow);
  const std::string err = (dir.path() / "err").string();
  // std::system hands back only a status, so the messages go through a file; standard output is
  // dropped because no case looks at it.
  const std::string command = std::string("python3 ") + FENNEC_SOURCE_DIR + "/scripts/check-layering --src " +
                              (dir.path() / "src").string() + " --allow " +
                              (dir.path() / "allow.txt").string() + " >/dev/null 2>" + err;
  // This is a wait status, not the exit code: a script that exits with 1 commonly arrives here as
  // 256, and WEXITSTATUS takes the 1 out of it.
  const int status = std::system(command.c_str());
  // A run ended by a signal reports -1, and an error file that cannot be read counts as empty
  // text. Either way a case that expects a message fails.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(err).value_or("")};
}

// A tree that passes: the engine alone, shared helpers on it, two game folders with one
// listed edge, and the executable on top.
const std::vector<std::pair<std::string, std::string>> kLayered = {
    {"platform/core/engine.h", "#pragma once\n#include <vector>\n"},
    {"platform/core/engine.cpp", "#include \"platform/core/engine.h\"\n"},
    {"shared/messages.h", "#include \"platform/core/engine.h\"\n"},
    {"combat/damage.cpp", "#include \"shared/messages.h\"\n#include \"hero/controller.h\"\n"},
    {"hero/controller.h", "#include \"platform/core/engine.h\"\n"},
    {"hero/stats.h", "#include \"hero/controller.h\"\n"},
    {"app/main.cpp", "#include \"combat/damage.h\"\n#include \"hero/stats.h\"\n"},
};
// Only the edge from combat/ to hero/ needs an entry; includes within hero/, down to shared/ and
// platform/, or out of app/ pass without one. The text ends in a newline so that cases can append
// further entries.
const std::string kAllow = "# edges\ncombat/damage.cpp -> hero/controller.h: a hit slows the hero\n";

// Works on a copy, so kLayered stays the passing tree for every case. The added paths must differ
// from those already in it: hero/stats.cpp is new, while hero/stats.h is there.
std::vector<std::pair<std::string, std::string>> With(std::string path, std::string text) {
  auto files = kLayered;
  files.emplace_back(std::move(path), std::move(text));
  return files;
}

TEST(CheckLayering, PassesALayeredTreeAndFailsEachBreachOfIt) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::string allow;
    const char* message;  // nullptr: the check passes
  };
  const Case cases[] = {
      {"layered", kLayered, kAllow, nullptr},
      {"engine into a game folder", With("platform/core/frame.cpp", "#include \"hero/stats.h\"\n"), kAllow,
       "src/platform/core/frame.cpp:1: the engine may not include \"hero/stats.h\""},
      {"engine into shared", With("platform/core/frame.cpp", "  #  include \"shared/messages.h\"\n"), kAllow,
       "the engine may not include \"shared/messages.h\""},
      {"shared into a game folder", With("shared/prefabs.cpp", "#include \"combat/damage.h\"\n"), kAllow,
       "a shared helper may not include \"combat/damage.h\""},
      {"game into app", With("hero/stats.cpp", "#include \"app/command_line.h\"\n"), kAllow,
       "game code may not include \"app/command_line.h\""},
      {"unlisted cross edge", With("hero/stats.cpp", "\n#include \"combat/damage.h\"\n"), kAllow,
       "src/hero/stats.cpp:2: hero/ includes \"combat/damage.h\" of combat/"},
      {"include not written from src/", With("hero/stats.cpp", "#include \"stats.h\"\n"), kAllow,
       "\"stats.h\" is not written from src/"},
      {"stale entry", kLayered, kAllow + "hero/stats.h -> combat/damage.h: gone\n",
       "'hero/stats.h -> combat/damage.h' is no longer included"},
      {"entry without a reason", kLayered, "combat/damage.cpp -> hero/controller.h:\n", "gives no reason"},
      {"entry listed twice", kLayered, kAllow + kAllow, "listed twice"},
      {"malformed entry", kLayered, kAllow + "combat/damage.cpp hero/controller.h\n", "expected 'FROM -> TO"},
      {"a new cycle", With("hero/stats.cpp", "#include \"combat/damage.h\"\n"),
       kAllow + "hero/stats.cpp -> combat/damage.h: the hero's hits\n",
       "a new cycle between folders: combat -> hero -> combat"},
      {"a cycle on record, written from another folder",
       With("hero/stats.cpp", "#include \"combat/damage.h\"\n"),
       kAllow +
           "hero/stats.cpp -> combat/damage.h: the hero's hits\ncycle hero -> combat -> hero: both ways\n",
       nullptr},
      {"a cycle on record that is gone", kLayered, kAllow + "cycle hero -> combat -> hero: both ways\n",
       "the cycle combat -> hero -> combat is gone"},
  };
  for (const Case& c : cases) {
    const LayeringRun run = RunCheck(c.files, c.allow);
    if (c.message == nullptr) {
      EXPECT_EQ(run.exitCode, 0) << c.what << "\n" << run.err;
    } else {
      // Python also exits with 1 on an uncaught exception, so the code alone does not prove that
      // the breach was found; the message below does.
      EXPECT_EQ(run.exitCode, 1) << c.what;
      // A substring search, so a case may leave out the path and line number where they are not
      // its point.
      EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << "\n" << run.err;
    }
  }
}

}  // namespace
}  // namespace fennec
