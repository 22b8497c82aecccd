#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/fennec_run.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// The covers and cutscenes of CutsceneLab, driven and watched from outside through
// `fennec sim`, a line a frame of 1/60 s.
constexpr double kFrame = 1.0 / 60;

struct SimRun {
  std::vector<nlohmann::json> lines;
  const nlohmann::json& At(size_t frame, const std::string& member) const {
    return lines.at(frame)["values"][member];
  }
};

SimRun Sim(const std::string& timeline, int frames, const std::vector<std::string>& watches) {
  test::TempDir dir;
  test::WriteText(dir.path(), "input.txt", timeline);
  std::string args = "--data-dir " + (dir.path() / "data").string() + " sim --scene CutsceneLab --frames " +
                     std::to_string(frames) + " --every 1 --input " + (dir.path() / "input.txt").string();
  for (const std::string& w : watches) args += " --watch '" + w + "'";
  const test::FennecRun r = test::RunFennec(args);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  SimRun run{test::JsonLines(r.out)};
  EXPECT_EQ(run.lines.size(), static_cast<size_t>(frames));
  return run;
}

// The plain cover dims to 0.75 over 0.5 s of real time while the game clock stands
// still: 0.025 a frame, past 0.4 after 16 frames, at 0.75 after 30, and there it stays.
TEST(CutsceneSim, ACoverFadesOnRealTimeWhileTheClockIsStopped) {
  const std::string plain = "UI/Covers/Plain:Image.color.3";
  const SimRun r = Sim("0 set Time:timeScale=0\n10 call UI/Covers:CoverImage.Fade(0, 0.75, 0.5)\n", 60,
                       {plain, "Time:time", "Time:unscaledTime", "MobileControls:GameObject.active"});
  EXPECT_EQ(r.At(9, plain), 0);
  EXPECT_EQ(r.At(9, "MobileControls:GameObject.active"), true);
  for (size_t f = 10; f < 40; ++f)
    EXPECT_NEAR(r.At(f, plain).get<double>(), 0.025 * static_cast<double>(f - 9), 1e-5) << f;
  EXPECT_NEAR(r.At(25, plain).get<double>(), 0.4, 1e-5);
  EXPECT_EQ(r.At(39, plain), 0.75);
  EXPECT_NEAR(r.At(39, "Time:unscaledTime").get<double>() - r.At(9, "Time:unscaledTime").get<double>(), 0.5,
              1e-9);
  for (size_t f = 39; f < 60; ++f) EXPECT_EQ(r.At(f, plain), 0.75) << f;
  for (const auto& line : r.lines) EXPECT_EQ(line["values"]["Time:time"], 0);
  EXPECT_EQ(r.At(59, "MobileControls:GameObject.active"), false) << "hidden while a cover is up";
}

// Dimmed to 0.4 and later on to 0.75, 0.25 s each, on a stopped clock: the second fade
// starts where the first one left the cover.
TEST(CutsceneSim, ACoverDimmedInTwoStepsHoldsEachOnAStoppedClock) {
  const std::string plain = "UI/Covers/Plain:Image.color.3";
  const SimRun r =
      Sim("0 set Time:timeScale=0\n10 call UI/Covers:CoverImage.Fade(0, 0.4, 0.25)\n"
          "40 call UI/Covers:CoverImage.Fade(0, 0.75, 0.25)\n",
          70, {plain, "Time:time", "MobileControls:GameObject.active"});
  for (size_t f = 10; f < 24; ++f)
    EXPECT_NEAR(r.At(f, plain).get<double>(), 0.4 / 15 * static_cast<double>(f - 9), 1e-5) << f;
  for (size_t f = 24; f < 40; ++f) EXPECT_NEAR(r.At(f, plain).get<double>(), 0.4, 1e-6) << f;
  for (size_t f = 40; f < 54; ++f)
    EXPECT_NEAR(r.At(f, plain).get<double>(), 0.4 + 0.35 / 15 * static_cast<double>(f - 39), 1e-5) << f;
  for (size_t f = 54; f < 70; ++f) EXPECT_EQ(r.At(f, plain), 0.75) << f;
  for (const auto& line : r.lines) EXPECT_EQ(line["values"]["Time:time"], 0);
  for (size_t f = 10; f < 70; ++f) EXPECT_EQ(r.At(f, "MobileControls:GameObject.active"), false) << f;
}

// The intro cutscene (16 s) stops game time and hides "UI" and the controls for its
// whole length, subtitles and all, then gives everything back.
TEST(CutsceneSim, ACutsceneStopsGameTimeAndHidesTheInterfaceForItsLength) {
  const SimRun r = Sim("10 call IntroCutscene:VideoObject.Play\n", 1020,
                       {"Time:time", "Time:timeScale", "UI:GameObject.active",
                        "MobileControls:GameObject.active", "IntroCutscene:VideoObject.isPlaying",
                        "IntroCutscene:VideoPlayer.picture", "IntroCutscene/SubText:Text.text"});
  const double before = r.At(9, "Time:time");
  EXPECT_NEAR(before, 10 * kFrame, 1e-6);
  size_t ended = 0;
  std::vector<std::string> subtitles;
  for (size_t f = 10; f < r.lines.size() && ended == 0; ++f) {
    if (r.At(f, "IntroCutscene:VideoObject.isPlaying") == false) {
      ended = f;
      break;
    }
    EXPECT_EQ(r.At(f, "Time:time"), before) << f;
    EXPECT_EQ(r.At(f, "Time:timeScale"), 0) << f;
    EXPECT_EQ(r.At(f, "UI:GameObject.active"), false) << f;
    EXPECT_EQ(r.At(f, "MobileControls:GameObject.active"), false) << f;
    const std::string line = r.At(f, "IntroCutscene/SubText:Text.text");
    if (!line.empty() && (subtitles.empty() || subtitles.back() != line)) subtitles.push_back(line);
  }
  // 16 s of real time, 960 frames from the one of the call on.
  EXPECT_EQ(ended, 9u + 960u);
  EXPECT_EQ(subtitles.size(), 4u);
  EXPECT_EQ(subtitles.front(), "Long ago, songs travelled on the desert wind from one oasis to the next.");
  EXPECT_EQ(r.At(500, "IntroCutscene:VideoPlayer.picture"), "VideoIntroDark");
  EXPECT_EQ(r.At(ended, "UI:GameObject.active"), true);
  EXPECT_EQ(r.At(ended, "MobileControls:GameObject.active"), true);
  EXPECT_EQ(r.At(ended, "Time:timeScale"), 1);
  EXPECT_NEAR(r.lines.back()["values"]["Time:time"].get<double>() - before,
              static_cast<double>(r.lines.size() - 1 - ended) * kFrame, 1e-6)
      << "the clock runs again from there";
}

// The back key skips: the video ends 0.3 s (18 frames) after the key went down, and so
// does a gamepad's east button.
TEST(CutsceneSim, TheBackKeyEndsAVideoAfterTheSkipButtonsFade) {
  for (const char* press :
       {"100 key.down Escape\n101 key.up Escape\n", "100 pad.button.down East\n101 pad.button.up East\n"}) {
    SCOPED_TRACE(press);
    const SimRun r =
        Sim(std::string("10 call IntroCutscene:VideoObject.Play\n") + press, 130,
            {"Time:unscaledTime", "IntroCutscene:VideoObject.isPlaying", "UI:GameObject.active"});
    size_t ended = 0;
    for (size_t f = 10; f < r.lines.size() && ended == 0; ++f) {
      if (r.At(f, "IntroCutscene:VideoObject.isPlaying") == false) ended = f;
    }
    EXPECT_EQ(ended, 118u);
    EXPECT_NEAR(r.At(ended, "Time:unscaledTime").get<double>() - r.At(100, "Time:unscaledTime").get<double>(),
                0.3, 1e-9);
    EXPECT_EQ(r.At(ended - 1, "UI:GameObject.active"), false);
    EXPECT_EQ(r.At(ended, "UI:GameObject.active"), true);
  }
}

}  // namespace
}  // namespace fennec
