#pragma once

#include <cstdint>

#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/sequence/sequence.h"

namespace fennec {

class Animation;
class Text;

// The adventure level's clock, on the level's manager object "AdventureManager". It
// announces the level's goal, ticks down once a second of game time, and ends the level
// in victory (the goal met) or with the time running out.
//
// The banners fade from the alpha "TimeOver" has when they begin: that text is the
// timer's one reference for how faded its banners stand. A timer without "TimeOver"
// leaves its banners' alpha as the level data set it, with the same timing. Every fade changes the alpha
// only, so a banner keeps the colour the level data gave it.
class Countdown : public Component {
 public:
  static constexpr float kFadeSeconds = 1;        // each fade of a banner, game time
  static constexpr float kGoalHoldSeconds = 2;    // the goal banner between its fades
  static constexpr float kResultHoldSeconds = 1;  // the victory and time-over banners
  static constexpr int32_t kOrangeFrom = 15;      // the label turns orange at this many seconds
  static constexpr int32_t kRedFrom = 5;          // and red, pulsing every second

  // ---- level data ----
  int32_t timeLeft = 60;             // seconds left; the start on difficulty 1
  int32_t timeLeftComplexity2 = 50;  // the start on difficulty 2
  int32_t timeLeftComplexity3 = 40;  // the start on difficulty 3
  Ref<Text> countdown;               // shows timeLeft
  Ref<GameObject> timer;             // the timer's interface root
  // 1 arena, 2 runner, 3 mini-game, 4 boss fight: the goal banner and the victory rule.
  int32_t adventureType = 0;
  int32_t timetoSurvive = 60;  // seconds to survive in a mini-game

  // ---- state ----
  bool lose = false;       // the time ran out; no victory after that
  bool stoptimer = false;  // stopped by victory or time over
  int32_t realTimer = 0;   // whole seconds since the start

  // ---- found at start ----
  Ref<GameObject> player;
  Color green = Color::White();
  Color orange = Color::White();
  Color red = Color::White();
  Ref<Animation> cont;  // the pulse of the timer's "Cont"
  Ref<GameObject> timeOverCont;
  Ref<Text> timeOverText;
  Ref<GameObject> arenaText;
  Ref<GameObject> runnerText;
  Ref<GameObject> bossText;
  Ref<GameObject> minigameText;
  Ref<GameObject> victoryText;

  // Adds `Value` seconds (a time pickup), and one more with the hero's time booster:
  // the booster is counted here only, so a pickup passes its own value. The label
  // shows the sum at the next tick.
  void UpdateTime(int32_t Value);
  // The seconds UpdateTime adds for `Value`: what a pickup's label shows.
  int32_t TimeAddedFor(int32_t Value) const;
  // The goal is met: the hero becomes immortal, "Victory" shows and then the level's
  // end opens. Refused once the countdown has stopped (a victory already under way, or
  // the time over) and while the hero has no health left.
  void ShowVictory();

  void Start() override;

 private:
  Sequence Tick();
  Sequence TimeOver();
  Sequence Victory();
  Sequence GoalBanner(GameObject* banner);
  // Fades `text` from a0 toward 1, holds `hold` seconds, then from a0 toward 0; without
  // the text or "TimeOver" the same time passes with nothing faded.
  Sequence FadeInHoldOut(Text* text, float hold);
  // The label's colour and number for the time left.
  void ShowTime();
  void OpenTheEnd();
  float BannerAlpha() const;
};

}  // namespace fennec
