/*
 * Checks the help texts twice over: as the built program prints them, compared whole with what
 * app::Usage and app::UsageOf return, and by searching those returned texts for the phrases and
 * options they must hold.
 */
#include "app/usage.h"

#include <gtest/gtest.h>

#include "support/fennec_run.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

TEST(Usage, HelpForTheProgramAndEachCommandIsPrintedWithExitZero) {
  test::TempDir data;
  struct Case {
    std::string args;
    std::string_view text;
  };
  // The place of the flag decides the text: before the command name it gives the program's help,
  // as in "--seed 3 --help sim", and after it the command's own, even behind other options or a
  // subcommand.
  const Case cases[] = {
      {"--help", app::Usage()},
      {"-h", app::Usage()},
      {"--seed 3 --help sim", app::Usage()},
      {"sim --help", app::UsageOf("sim")},
      {"sim --scene Demo --frames 3 -h", app::UsageOf("sim")},
      {"shot --help", app::UsageOf("shot")},
      {"play --help", app::UsageOf("play")},
      {"content --help", app::UsageOf("content")},
      {"content check --help", app::UsageOf("content")},
      {"save --help", app::UsageOf("save")},
      {"save write --help", app::UsageOf("save")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const test::FennecRun r = test::RunFennec("--data-dir " + data.path().string() + " " + c.args);
    EXPECT_EQ(r.exitCode, 0);
    // UsageOf gives an empty text for a name it does not know, which would equal the output of a
    // run that printed nothing.
    ASSERT_FALSE(c.text.empty());
    EXPECT_EQ(r.out, c.text);
    EXPECT_TRUE(r.err.empty()) << r.err;
  }
  // An unknown command is an error even with --help behind it.
  const test::FennecRun unknown = test::RunFennec("frob --help");
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_EQ(unknown.err, "fennec: unknown command 'frob' (try --help)\n");
}

TEST(Usage, EachTextNamesItsCommandAndSimSaysThatStartUpMayUndoASet) {
  for (const char* command : {"play", "sim", "shot", "content", "save"}) {
    EXPECT_EQ(app::UsageOf(command).find(std::string("usage: fennec ") + command), 0u) << command;
    EXPECT_NE(app::Usage().find(std::string("  ") + command), std::string_view::npos) << command;
  }
  EXPECT_TRUE(app::UsageOf("frob").empty());
  const std::string_view sim = app::UsageOf("sim");
  EXPECT_NE(sim.find("start-up in that frame may overwrite"), std::string_view::npos);
  // The line break before and the space after keep a mention in running text from counting.
  for (const char* option : {"--set", "--watch", "--count", "--every"})
    EXPECT_NE(sim.find(std::string("\n  ") + option + " "), std::string_view::npos)
        << option << " starts a line";
  EXPECT_NE(sim.find("FRAME set Path:Component.member=JSON"), std::string_view::npos);
  EXPECT_NE(sim.find("FRAME call Path:Component.Operation(JSON, ...)"), std::string_view::npos);
}

}  // namespace
}  // namespace fennec
