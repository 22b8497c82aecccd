#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/services/file_system.h"
#include "support/fennec_run.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// The hero walks right, jumps, is held back by the pad's stick, and two fingers touch
// the screen; half way, the screen changes size and the game clock slows.
constexpr const char* kSession = R"(
0  key.down RightArrow
5  touch.begin 0 640.25 360
6  touch.begin 1 100 200
7  touch.move 0 650 361.5
8  touch.end 0 650 361.5
8  touch.end 1 100 200
12 key.down Space
14 key.up Space
20 key.up RightArrow
22 pad.axis LeftX -0.731
26 screen 1920 1080
30 set Time:timeScale=0.5
40 pad.axis LeftX 0
44 pad.button.down South
46 pad.button.up South 1
)";

constexpr const char* kWatches =
    " --watch Hero:Transform.position --watch Hero:Rigidbody2D.velocity --watch Time:time"
    " --watch Time:timeScale";

bool HasXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// The launchers play runs under: without a display it runs headless, under a virtual
// display in a window.
struct Launcher {
  const char* name;
  std::string prefix;
};
std::vector<Launcher> Launchers() {
  std::vector<Launcher> all = {{"headless", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"}};
  // As for the window test: the display libraries' own leftovers are not ours.
  if (HasXvfb())
    all.push_back(
        {"window", "env SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" xvfb-run -a"});
  return all;
}

// The sim command a recording's last line names, without "fennec ".
std::string ReplayCommand(const std::string& recording) {
  const std::string marker = "frames: fennec ";
  const size_t at = recording.rfind(marker);
  if (at == std::string::npos) return "";
  const size_t end = recording.find('\n', at);
  return recording.substr(at + marker.size(), end - at - marker.size());
}

TEST(Replay, ARecordedSessionReplaysToTheSameStateAsItsInput) {
  for (const Launcher& launcher : Launchers()) {
    SCOPED_TRACE(launcher.name);
    test::TempDir dir, playData;
    const std::string a = test::Timeline(dir, "a.txt", kSession);
    const std::string b = (dir.path() / "b.txt").string();
    const test::FennecRun played = test::RunFennec("--data-dir " + playData.path().string() +
                                                       " --now 2026-12-22T18:30:00 play --scene HeroLab"
                                                       " --frames 60 --input " +
                                                       a + " --record " + b,
                                                   launcher.prefix);
    ASSERT_EQ(played.exitCode, 0) << played.out << played.err;
    const std::string recording = ReadFile(b).value_or("");
    // What reached the input, on the frames it came: the moved screen too.
    for (const char* line :
         {"\n0 key.down RightArrow\n", "\n6 touch.begin 1 100 200\n", "\n22 pad.axis LeftX -0.731\n",
          "\n26 screen 1920 1080\n", "\n30 set Time:timeScale=0.5\n", "\n46 pad.button.up South 1\n"})
      EXPECT_NE(recording.find(line), std::string::npos) << line << " in\n" << recording;

    const std::string replay = ReplayCommand(recording);
    ASSERT_NE(replay, "") << recording;
    EXPECT_NE(replay.find("--scene HeroLab --seed 0 --now 2026-12-22T18:30:00"), std::string::npos) << replay;
    EXPECT_NE(replay.find("--screen 1280x720 --frames 60 --input " + b), std::string::npos) << replay;
    const test::SimRun fromB = test::RunSim(replay.substr(replay.find("--")) + kWatches);
    const test::SimRun fromA =
        test::RunSim("--scene HeroLab --now 2026-12-22T18:30:00 --frames 60 --input " + a + kWatches);
    ASSERT_EQ(fromA.lines.size(), 60u);
    EXPECT_EQ(fromB.lines, fromA.lines);
    // The session moved the hero: equal runs are no accident of a still scene.
    EXPECT_NE(fromA.At(0, "Hero:Transform.position"), fromA.At(59, "Hero:Transform.position"));
    EXPECT_EQ(fromA.Number(59, "Time:timeScale"), 0.5);
  }
}

TEST(Replay, PlayInputReplaysAsSimDoes) {
  // The same timeline played (and recorded) twice records the same: the player's own
  // input is left out while it lasts, and the frames are the sim's.
  for (const Launcher& launcher : Launchers()) {
    SCOPED_TRACE(launcher.name);
    test::TempDir dir, data1, data2;
    const std::string a = test::Timeline(dir, "a.txt", kSession);
    auto record = [&](const test::TempDir& data, const std::string& name) {
      const std::string out = (dir.path() / name).string();
      const test::FennecRun r =
          test::RunFennec("--data-dir " + data.path().string() +
                              " --now 2026-12-22T18:30:00 play --scene HeroLab --frames 50 "
                              "--input " +
                              a + " --record " + out,
                          launcher.prefix);
      EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
      std::string text = ReadFile(out).value_or("");
      // The comments name the file itself.
      for (size_t at; (at = text.find(name)) != std::string::npos;) text.replace(at, name.size(), "X");
      return text;
    };
    const std::string first = record(data1, "one.txt");
    EXPECT_NE(first.find("\n# played 50 frames: "), std::string::npos) << first;
    EXPECT_EQ(first, record(data2, "two.txt"));
  }
}

TEST(Replay, HeadlessPlayStopsAfterTheTimelinesLastFrame) {
  test::TempDir dir, data;
  const std::string a = test::Timeline(dir, "a.txt", kSession);
  const std::string b = (dir.path() / "b.txt").string();
  const test::FennecRun r = test::RunFennec(
      "--data-dir " + data.path().string() + " play --scene HeroLab --input " + a + " --record " + b,
      "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("fennec: ran 47 frames"), std::string::npos) << r.out;
  EXPECT_NE(ReadFile(b).value_or("").find("\n# played 47 frames: "), std::string::npos);
}

TEST(Replay, ARecordingThatCannotBeWrittenFailsThePlay) {
  test::TempDir data;
  const std::string headless = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
  const test::FennecRun full = test::RunFennec(
      "--data-dir " + data.path().string() + " play --scene HeroLab --frames 5 --record /dev/full", headless);
  EXPECT_EQ(full.exitCode, 1) << full.out;
  EXPECT_NE(full.err.find("fennec: play: --record /dev/full: cannot be written"), std::string::npos)
      << full.err;

  const test::FennecRun nowhere = test::RunFennec(
      "--data-dir " + data.path().string() + " play --frames 5 --record /no/such/folder/r.txt", headless);
  EXPECT_EQ(nowhere.exitCode, 2) << nowhere.out;
  EXPECT_NE(nowhere.err.find("--record"), std::string::npos) << nowhere.err;

  test::TempDir dir;
  const std::string a = test::Timeline(dir, "a.txt", "0 key.down A\n");
  const test::FennecRun over = test::RunFennec(
      "--data-dir " + data.path().string() + " play --frames 5 --input " + a + " --record " + a, headless);
  EXPECT_EQ(over.exitCode, 2);
  EXPECT_EQ(ReadFile(a).value_or(""), "0 key.down A\n") << "the replayed timeline is kept";
}

TEST(Replay, AWindowClosedMidSessionLeavesAFullRecording) {
  if (!HasXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  test::TempDir dir, data;
  const std::string a = test::Timeline(dir, "a.txt", "0 key.down RightArrow\n3 key.up RightArrow\n");
  const std::string b = (dir.path() / "b.txt").string();
  // An interrupt reaches the game as the window's close button does.
  const test::FennecRun r = test::RunFennec(
      "--data-dir " + data.path().string() + " play --scene HeroLab --input " + a + " --record " + b,
      "env SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" xvfb-run -a timeout "
      "--preserve-status -s INT 3");
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  const std::string recording = ReadFile(b).value_or("");
  EXPECT_NE(recording.find("\n0 key.down RightArrow\n3 key.up RightArrow\n# played "), std::string::npos)
      << recording;
  EXPECT_NE(ReplayCommand(recording), "") << recording;
}

}  // namespace
}  // namespace fennec
