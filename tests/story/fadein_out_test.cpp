/*
 * Drives a fader on a canvas group frame by frame and reads the group's alpha after each stretch.
 * The fades run on real time, restart from their own end of the range and land exactly on their
 * target. The last test leaves the group out and captures the log instead.
 */
#include "story/fadein_out.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/canvas_group.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// The members initialise in the order they are declared, each from the one before, so the engine
// must stay first and the object ahead of its components.
struct Panel {
  Panel() {
    fader.changeTimeSeconds = 1;
    engine.Run(1);
  }
  test::TestEngine engine;
  GameObject& object = engine->CreateObject("DialogBox");
  CanvasGroup& group = object.AddComponent<CanvasGroup>();
  FadeinOut& fader = object.AddComponent<FadeinOut>();
};

TEST(FadeinOut, FadesOnRealTimeEvenWhileTheGameIsStopped) {
  Panel p;
  p.engine->time().timeScale = 0;
  p.fader.FadeIn();
  EXPECT_EQ(p.group.alpha, 0) << "a fade in starts transparent";
  p.engine.Run(30);  // 0.5 s of real time
  EXPECT_NEAR(p.group.alpha, 0.5f, 0.02f);
  // With the 30 frames before, this makes 62, just past the 60 that a one-second fade takes.
  p.engine.Run(32);
  EXPECT_EQ(p.group.alpha, 1) << "it ends exactly at its end alpha";
  p.engine.Run(10);
  EXPECT_EQ(p.group.alpha, 1);
}

TEST(FadeinOut, ANewFadeRestartsFromItsOwnStartAndTheOldOneStops) {
  Panel p;
  p.fader.FadeIn();
  p.engine.Run(15);  // a quarter of the way in
  p.fader.FadeOut();
  EXPECT_EQ(p.group.alpha, 1) << "a fade out starts opaque";
  float last = 1;
  for (int frame = 0; frame < 70; ++frame) {
    p.engine.Run(1);
    // A fade in still running would push the alpha up on some frame, which a check of the end
    // value alone would miss.
    EXPECT_LE(p.group.alpha, last) << "frame " << frame << ": only the fade out drives the alpha";
    last = p.group.alpha;
    // Frame 29 is the thirtieth one run, so 0.5 s of the one-second fade has passed.
    if (frame == 29) {
      EXPECT_NEAR(p.group.alpha, 0.5f, 0.02f) << "half way out after half its time";
    }
  }
  EXPECT_EQ(p.group.alpha, 0);
}

// A fade of no time at all (or less) has no rate to take: it ends on the next frame.
TEST(FadeinOut, AFadeOfNoTimeEndsOnTheNextFrame) {
  for (const float seconds : {0.0f, -1.0f}) {
    SCOPED_TRACE(seconds);
    Panel p;
    p.fader.changeTimeSeconds = seconds;
    p.fader.FadeIn();
    EXPECT_EQ(p.group.alpha, 0);
    p.engine.Run(1);
    EXPECT_EQ(p.group.alpha, 1);
    p.fader.FadeOut();
    p.engine.Run(1, 0);
    EXPECT_EQ(p.group.alpha, 0) << "even on a frame of no time";
  }
}

TEST(FadeinOut, SetAlphaClampsToTheUnitRange) {
  Panel p;
  const std::pair<float, float> cases[] = {{-0.5f, 0}, {0, 0}, {0.3f, 0.3f}, {1, 1}, {7, 1}};
  for (auto [given, stored] : cases) {
    p.fader.SetAlpha(given);
    EXPECT_EQ(p.group.alpha, stored) << given;
  }
}

TEST(FadeinOut, WithoutACanvasGroupItSaysSoOnceAndSwitchesItselfOff) {
  test::TestEngine engine;
  std::vector<std::string> warnings;
  auto previous = log::SetSink([&](log::Level level, std::string_view line) {
    if (level == log::Level::Warning) warnings.emplace_back(line);
  });
  GameObject& object = engine->CreateObject("Subtitles");
  auto& fader = object.AddComponent<FadeinOut>();
  fader.FadeIn();
  fader.SetAlpha(0.5f);
  engine.Run(5);
  // Put back before the assertions, because ASSERT_EQ can leave the test early and the sink refers
  // to the local list of warnings.
  log::SetSink(std::move(previous));
  EXPECT_FALSE(fader.enabled());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Subtitles: Must have canvas group attached!"), std::string::npos)
      << warnings[0];
}

}  // namespace
}  // namespace fennec
