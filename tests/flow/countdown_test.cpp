#include "flow/countdown.h"

#include <gtest/gtest.h>

#include "adventure/adventure_manager.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// A countdown whose level data leaves out the timer, its label, the hero and the end
// still counts and runs out: every missing part skips only its own step.
TEST(Countdown, RunsWithoutItsTimerHeroOrEnd) {
  test::TestEngine engine;
  GameObject& manager = engine->CreateObject("AdventureManager");
  manager.AddComponent<AdventureManager>();
  auto& countdown = manager.AddComponent<Countdown>();
  countdown.timeLeft = 3;
  countdown.adventureType = 3;
  countdown.timetoSurvive = 2;
  engine.Run(1);
  EXPECT_EQ(countdown.timeLeft, 3);
  engine.Run(125);
  EXPECT_EQ(countdown.realTimer, 2);
  EXPECT_FALSE(countdown.stoptimer) << "no hero, no victory";
  engine.Run(60);
  EXPECT_EQ(countdown.timeLeft, 0);
  EXPECT_TRUE(countdown.lose);
  EXPECT_TRUE(countdown.stoptimer);
  engine.Run(240);  // the time-over banner's three seconds, with nothing to fade or kill
  countdown.UpdateTime(5);
  engine.Run(120);
  EXPECT_EQ(countdown.timeLeft, 5) << "added, but the clock has stopped";
  EXPECT_TRUE(countdown.lose);
}

}  // namespace
}  // namespace fennec
