#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fennec_run.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// The adventure countdown driven from outside through `fennec sim` on AdventureLab: the
// hero at x -2 on a flat floor, the level's end at x 4 with its trigger off, the
// "AdventureManager" object with the countdown (60 / 50 / 40 s, a mini-game of 30 s)
// and the "Timer" interface. 60 frames make a second.
constexpr const char* kLeft = "AdventureManager:Countdown.timeLeft";
constexpr const char* kStopped = "AdventureManager:Countdown.stoptimer";
constexpr const char* kLose = "AdventureManager:Countdown.lose";
constexpr const char* kLabel = "Timer/Cont/Countdown:Text.text";
constexpr const char* kRed = "Timer/Cont/Countdown:Text.color.0";
constexpr const char* kGreen = "Timer/Cont/Countdown:Text.color.1";
constexpr const char* kTrigger = "EndOfLevel:BoxCollider2D.enabled";
constexpr const char* kSpent = "EndOfLevel:EndOfLevel.spentTime";
constexpr const char* kVisited = "EndOfLevel:EndOfLevel.isVisited";
constexpr const char* kVictory = "Timer/Victory/Text:Text.color.3";
constexpr const char* kVictoryTint = "Timer/Victory/Text:Text.color.0";
constexpr const char* kImmortal = "Hero:FenechStats.Immortal";
constexpr const char* kTimeOver = "Timer/TimeOverCont/TimeOver:Text.color.3";
constexpr const char* kFrozen = "Hero:FenechCharacterController.Freezed";
constexpr const char* kTryAgain = "UI/TryAgainPanel:GameObject.active";
constexpr const char* kScale = "Time:timeScale";
constexpr const char* kGoal = "Timer/MiniGame/Text:Text.text";
constexpr const char* kGoalAlpha = "Timer/MiniGame/Text:Text.color.3";
constexpr const char* kGoalShown = "Timer/MiniGame:Canvas.enabled";

class CountdownSim : public ::testing::Test {
 protected:
  test::SimRun Run(int frames, const std::string& timeline, const std::vector<std::string>& watches,
                   const std::string& extra = "") {
    std::string args =
        "--scene AdventureLab --mode ADVENTURE --frames " + std::to_string(frames) + " " + extra;
    if (!timeline.empty()) args += " --input " + test::Timeline(dir_, "input.txt", timeline);
    for (const std::string& w : watches) args += " --watch '" + w + "'";
    test::SimRun s = test::RunSim(args);
    EXPECT_EQ(s.lines.size(), static_cast<size_t>(frames));
    return s;
  }
  test::TempDir dir_;
};

// 30 ticks of the mini-game: the victory stops the clock at 30 s left, the hero is
// immortal, "Victory" fades in over 1 s, holds 1 s and goes, and only then does the end's
// trigger open, 3 s after the victory; walking in, the hero ends the level with 30 s. The
// goal banner, "Survive 30s!", fades in over 1 s and holds 2 s first.
TEST_F(CountdownSim, AMiniGameIsWonAfterItsSecondsAndOpensTheEnd) {
  const test::SimRun s = Run(2160, "1950 axis Horizontal 1\n",
                             {kLeft, kStopped, kLabel, kTrigger, kSpent, kVisited, kVictory, kVictoryTint,
                              kImmortal, kGoal, kGoalShown, kGoalAlpha});
  EXPECT_EQ(s.At(0, kLabel), "60");
  EXPECT_EQ(s.At(0, kGoal), "Survive 30s!");
  EXPECT_EQ(s.At(0, kGoalShown), true);
  EXPECT_NEAR(s.Number(30, kGoalAlpha), 0.5, 0.03) << "the goal fades in over 1 s";
  EXPECT_NEAR(s.Number(150, kGoalAlpha), 1.0, 1e-6) << "and holds 2 s";
  EXPECT_NEAR(s.Number(260, kGoalAlpha), 0.0, 1e-6);
  const size_t won = s.First(kStopped, true);
  ASSERT_LT(won, s.lines.size()) << "no victory";
  EXPECT_NEAR(static_cast<double>(won), 1800, 2) << "30 s of ticks";
  EXPECT_EQ(s.At(won, kLeft), 30);
  EXPECT_EQ(s.At(won, kLabel), "30");
  EXPECT_EQ(s.At(won, kImmortal), true);
  EXPECT_EQ(s.At(won - 1, kTrigger), false);
  EXPECT_NEAR(s.Number(won + 30, kVictory), 0.5, 0.03) << "half way in";
  EXPECT_NEAR(s.Number(won + 90, kVictory), 1.0, 1e-6) << "held";
  EXPECT_NEAR(s.Number(won + 90, kVictoryTint), 0.4, 1e-6) << "the fade changes the alpha, not the tint";
  const size_t opened = s.First(kTrigger, true);
  EXPECT_NEAR(static_cast<double>(opened - won), 180, 2);
  EXPECT_NEAR(s.Number(opened, kVictory), 0.0, 1e-6);
  EXPECT_EQ(s.At(opened, kSpent), 30);
  EXPECT_EQ(s.At(opened + 60, kLeft), 30) << "frozen after the victory";
  const size_t reached = s.First(kVisited, true);
  ASSERT_LT(reached, s.lines.size()) << "the hero never reached the open end";
  EXPECT_EQ(s.At(reached, kSpent), 30);
}

// Difficulty 3 starts at 40 s: green down to 16, orange from 15, red from 5. At 0 the
// hero freezes, "TimeOver" fades in and out over 3 s, the hero dies and the try-again
// panel opens; a victory asked for after that is refused.
TEST_F(CountdownSim, TimeRunsOutOnTheHardestDifficulty) {
  const test::SimRun s = Run(2900, "2500 call AdventureManager:Countdown.ShowVictory\n",
                             {kLeft, kLabel, kRed, kGreen, kStopped, kLose, kFrozen, kTimeOver, kTryAgain,
                              kScale, kVictory, kImmortal, kTrigger},
                             "--complexity 3 --set 'AdventureManager:Countdown.adventureType=2'");
  EXPECT_EQ(s.At(0, kLeft), 40);
  EXPECT_EQ(s.At(0, kLabel), "40");
  auto colour = [&](const std::string& label) {
    const size_t at = s.First(kLabel, label);
    EXPECT_LT(at, s.lines.size()) << label;
    return std::string(s.Number(at, kRed) == 1 ? "r" : "") + (s.Number(at, kGreen) == 1 ? "g" : "");
  };
  EXPECT_EQ(colour("16"), "g");
  EXPECT_EQ(colour("15"), "rg") << "orange";
  EXPECT_EQ(colour("6"), "rg");
  EXPECT_EQ(colour("5"), "r");
  EXPECT_EQ(colour("0"), "r");

  const size_t over = s.First(kLose, true);
  EXPECT_NEAR(static_cast<double>(over), 2400, 2) << "40 s";
  EXPECT_EQ(s.At(over, kStopped), true);
  EXPECT_EQ(s.At(over, kFrozen), true);
  EXPECT_NEAR(s.Number(over + 90, kTimeOver), 1.0, 1e-6);
  EXPECT_NEAR(s.Number(over + 150, kTimeOver), 0.5, 0.05) << "it fades out, it does not blink out";
  EXPECT_NEAR(s.Number(over + 181, kTimeOver), 0.0, 1e-6);
  EXPECT_EQ(s.At(over + 170, kScale), 1) << "the hero dies once the banner is done";
  const size_t dying = s.First(kScale, 0.5, over);
  EXPECT_NEAR(static_cast<double>(dying - over), 180, 2);
  const size_t panel = s.First(kTryAgain, true);
  ASSERT_LT(panel, s.lines.size()) << "no try-again panel";
  EXPECT_NEAR(static_cast<double>(panel - dying), 180, 3) << "1 s of dying at half speed, then the cover";
  EXPECT_EQ(s.At(panel, kScale), 0);
  const size_t last = s.lines.size() - 1;
  EXPECT_EQ(s.At(last, kLeft), 0);
  EXPECT_NEAR(s.Number(last, kVictory), 0.0, 1e-6) << "no victory after the time over";
  EXPECT_EQ(s.At(last, kImmortal), false);
  EXPECT_EQ(s.At(last, kTrigger), false);
}

// A victory asked for again once the countdown has stopped (a respawned arena enemy, a
// boss dying again) does not show the banner a second time; and a timer without its
// "TimeOver" text still opens the end on time, with nothing faded.
TEST_F(CountdownSim, AStoppedCountdownRefusesAnotherVictory) {
  {
    const test::SimRun s = Run(400,
                               "10 call AdventureManager:Countdown.ShowVictory\n"
                               "250 call AdventureManager:Countdown.ShowVictory\n",
                               {kVictory, kTrigger, kLeft});
    EXPECT_NEAR(static_cast<double>(s.First(kTrigger, true)), 190, 2);
    for (size_t f = 250; f < s.lines.size(); ++f) ASSERT_NEAR(s.Number(f, kVictory), 0.0, 1e-6) << f;
  }
  {
    const test::SimRun s = Run(400,
                               "1 set AdventureManager:Countdown.timeOverText=null\n"
                               "10 call AdventureManager:Countdown.ShowVictory\n",
                               {kVictory, kTrigger, kSpent});
    const size_t opened = s.First(kTrigger, true);
    EXPECT_NEAR(static_cast<double>(opened), 190, 2);
    EXPECT_EQ(s.At(opened, kSpent), 60);
    for (size_t f = 0; f < s.lines.size(); ++f) ASSERT_NEAR(s.Number(f, kVictory), 0.0, 1e-6) << f;
  }
}

// Time added: a pickup's 10 s add 10, and 11 with the hero's time booster, at once,
// and the label shows it at the next tick. A victory asked for while the hero has no
// health left is refused; time added after the time over changes nothing.
TEST_F(CountdownSim, TimeAddedAndVictoriesRefused) {
  for (const bool booster : {false, true}) {
    SCOPED_TRACE(booster);
    const std::string set = booster ? "--set 'Hero:FenechStats.bonusTime=true'" : "";
    const test::SimRun s =
        Run(90, "30 call AdventureManager:Countdown.UpdateTime(10)\n", {kLeft, kLabel}, set);
    const int added = booster ? 11 : 10;
    EXPECT_EQ(s.At(30, kLeft), 60 + added);
    EXPECT_EQ(s.At(58, kLabel), "60");
    EXPECT_EQ(s.At(s.lines.size() - 1, kLabel), std::to_string(59 + added));
  }
  {
    const test::SimRun s = Run(120,
                               "5 set Hero:FenechStats.health.currentVal=0\n"
                               "6 call AdventureManager:Countdown.ShowVictory\n",
                               {kStopped, kImmortal, kVictory});
    EXPECT_FALSE(s.Ever(kStopped, true)) << "a dead hero wins nothing";
  }
  {
    const test::SimRun s = Run(600,
                               "1 set AdventureManager:Countdown.timeLeft=2\n"
                               "200 call AdventureManager:Countdown.UpdateTime(30)\n",
                               {kLeft, kLose, kTryAgain});
    EXPECT_EQ(s.At(199, kLose), true);
    EXPECT_EQ(s.At(s.lines.size() - 1, kLose), true);
    EXPECT_TRUE(s.Ever(kTryAgain, true)) << "the hero still dies";
  }
}

// A boss's death is its level's victory; an ordinary enemy's is not (the arena's check
// of the waves left alive belongs to the adventure manager's waves).
TEST_F(CountdownSim, ABossDyingWinsItsLevel) {
  for (const bool boss : {true, false}) {
    SCOPED_TRACE(boss);
    const test::SimRun s =
        Run(240, "5 set Slizen:EnemyStats.health.CurrentVal=0\n",
            {kStopped, "LevelGoals:LevelGoals.KilledEnemies"},
            std::string(
                "--set 'AdventureManager:Countdown.adventureType=4' --set 'Slizen:EnemyController.boss=") +
                (boss ? "true'" : "false'"));
    const size_t killed = s.First("LevelGoals:LevelGoals.KilledEnemies", 1);
    ASSERT_LT(killed, s.lines.size()) << "the enemy never died";
    EXPECT_EQ(s.At(killed, kStopped), boss);
    EXPECT_EQ(s.At(s.lines.size() - 1, kStopped), boss);
  }
}

}  // namespace
}  // namespace fennec
