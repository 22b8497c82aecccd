/*
 * Runs the fennec executable as a child process and judges from its exit code and printed text how
 * it copes with sound that is not there. A sound card that cannot be opened costs play one note
 * and no failure, and a headless run does not try to open one. A clip without a file makes the
 * content check fail.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/fennec_run.h"
#include "support/test_engine.h"
#include "support/wav_file.h"

namespace fennec {
namespace {

// The data folder option goes ahead of the subcommand in args; launcher is the command prefix the
// program runs under, empty for a plain run.
test::FennecRun Fennec(const std::string& args, const test::TempDir& data, const std::string& launcher = "") {
  return test::RunFennec("--data-dir " + data.path().string() + " " + args, launcher);
}

TEST(PlayCommand, TheWindowOpensTheSoundCardOrPlaysOnWithoutSound) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  struct Case {
    const char* driver;
    bool heard;
  };
  for (const Case c : {Case{"dummy", true}, Case{"no-such-driver", false}}) {
    SCOPED_TRACE(c.driver);
    test::TempDir data;
    // As for the window test: the display libraries' own leftovers are not ours.
    const test::FennecRun r = Fennec("play --scene HeroLab --frames 30", data,
                                     std::string("env SDL_AUDIODRIVER=") + c.driver +
                                         " ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" xvfb-run -a");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("cannot open a window"), std::string::npos) << r.out;
    // The note's position is kept, so that the search for its ending starts there; the reason
    // printed in between is left open.
    const auto line = r.out.find("fennec: cannot open the sound card: ");
    if (c.heard) {
      EXPECT_EQ(line, std::string::npos) << r.out;
    } else {
      ASSERT_NE(line, std::string::npos) << r.out;
      EXPECT_NE(r.out.find("; playing without sound\n", line), std::string::npos) << r.out;
    }
  }
}

// The driver named here does not exist, so an attempt to open the card would leave its note in the
// output.
TEST(PlayCommand, HeadlessItOpensNoSoundCard) {
  test::TempDir data;
  const test::FennecRun r =
      Fennec("play --frames 3", data,
             "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=no-such");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.find("sound card"), std::string::npos) << r.out;
}

TEST(ContentCheck, ReportsASoundThatHasNoFile) {
  test::TempDir content, data;
  test::WriteText(content.path(), "build.json", R"({"scenes": ["A"]})");
  test::WriteText(content.path(), "audio/Jump.wav", test::WavBytes(8000, 1, 16, 800));
  // One clip matches audio/Jump.wav and the other matches nothing, so the count must come to 1.
  test::WriteText(content.path(), "scenes/A.json", R"({"objects": [{"name": "Hero", "components": [
      {"type": "AudioSource", "clip": "Jump"}, {"type": "AudioSource", "clip": "Gone"}]}]})");
  const test::FennecRun r = Fennec("--content " + content.path().string() + " content check", data);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("Hero: AudioSource.clip: no sound 'Gone' in content/audio (a .wav file)"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("1 problem"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace fennec
