/*
 * Runs a level's clock as a set of sequences sharing timeLeft and stoptimer. Start finds the
 * interface objects, then launches the ticking and the goal banner side by side. The ticking ends
 * in TimeOver or, in a mini-game, possibly in ShowVictory, which is also registered as an
 * operation. Whichever comes first sets stoptimer, which halts the ticking and shuts out the other
 * ending. Both endings play their banner to the end before acting: one respawns the hero, the
 * other opens the level's end.
 */
#include "flow/countdown.h"

#include <algorithm>
#include <string>

#include "adventure/adventure_manager.h"
#include "flow/end_of_level.h"
#include "hero/fenech_character_controller.h"
#include "hero/fenech_stats.h"
#include "platform/animation/animation.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/reflection/reflect.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "shared/find_in_children.h"

namespace fennec {
namespace {

template <typename T>
T* Found(GameObject* root, const char* name) {
  GameObject* found = FindInChildren(root, name);
  return found != nullptr ? found->GetComponent<T>() : nullptr;
}

void ShowCanvas(GameObject* banner) {
  if (banner == nullptr) return;
  if (auto* canvas = banner->GetComponent<Canvas>()) canvas->SetEnabled(true);
}

void SetAlpha(Text* text, float alpha) {
  if (text != nullptr) text->color.a = alpha;
}

}  // namespace

int32_t Countdown::TimeAddedFor(int32_t Value) const {
  const GameObject* hero = player.get();
  const FenechStats* stats = hero != nullptr ? hero->GetComponent<FenechStats>() : nullptr;
  // With the booster, a pickup of 5 gives 6; without a hero or statistics it gives 5.
  return Value + (stats != nullptr && stats->bonusTime ? 1 : 0);
}

void Countdown::UpdateTime(int32_t Value) {
  timeLeft += TimeAddedFor(Value);
  // The pulse answers the pickup at once, though the label waits: at 20 seconds left, a pickup of
  // 5 makes 25, and the next tick shows 24.
  if (Animation* pulse = cont.get()) pulse->Play();
}

void Countdown::Start() {
  green = Color{0, 1, 0, 1};
  orange = Color{1, 1, 0, 1};
  red = Color{1, 0, 0, 1};
  player = engine().FindWithTag("Player");
  GameObject* root = timer.get();
  if (GameObject* pulse = FindInChildren(root, "Cont")) cont = pulse->GetComponent<Animation>();
  timeOverCont = FindInChildren(root, "TimeOverCont");
  timeOverText = Found<Text>(root, "TimeOver");
  arenaText = FindInChildren(root, "Arena");
  runnerText = FindInChildren(root, "Runner");
  bossText = FindInChildren(root, "BossFight");
  minigameText = FindInChildren(root, "MiniGame");
  victoryText = FindInChildren(root, "Victory");
  // The first tick comes a second later, so the starting number has to be written here.
  ShowTime();
  StartSequence(Tick());

  GameObject* banner = nullptr;
  switch (adventureType) {
    case 1:
      banner = arenaText.get();
      break;
    case 2:
      banner = runnerText.get();
      break;
    case 3:
      banner = minigameText.get();
      // Appended to the level's own text: 60 adds " 60s!".
      if (Text* text = Found<Text>(banner, "Text")) text->text += " " + std::to_string(timetoSurvive) + "s!";
      break;
    case 4:
      banner = bossText.get();
      break;
    default:
      break;
  }
  // Comes after the lookups because the fade reads its starting alpha from timeOverText.
  if (banner != nullptr) StartSequence(GoalBanner(banner));
}

Sequence Countdown::Tick() {
  // Checked again after every wait, so time added during the last second keeps the clock going: 1
  // left plus 5 becomes 6, and the tick leaves 5.
  while (timeLeft > 0 && !stoptimer) {
    co_await WaitForSeconds(1);
    // A victory during the wait freezes the clock where it stood.
    if (stoptimer) co_return;
    --timeLeft;
    ++realTimer;
    // Victory is tried before the time-over check below. With 60 seconds on the clock and 60 to
    // survive, the last tick wins, because ShowVictory sets stoptimer. If it refuses, as with a
    // hero out of health, the time over follows.
    if (adventureType == 3 && realTimer >= timetoSurvive) ShowVictory();
    ShowTime();
    if (timeLeft <= kRedFrom) {
      if (Animation* pulse = cont.get()) pulse->Play();
    }
    if (timeLeft <= 0 && !stoptimer) StartSequence(TimeOver());
  }
}

void Countdown::ShowTime() {
  Text* label = countdown.get();
  if (label == nullptr) return;
  // Both limits belong to the lower colour: 16 is green, 15 and 6 are orange, 5 is red.
  label->color = timeLeft > kOrangeFrom ? green : timeLeft > kRedFrom ? orange : red;
  label->text = std::to_string(timeLeft);
}

float Countdown::BannerAlpha() const {
  const Text* text = timeOverText.get();
  // The fallback of 1 never reaches a banner, since FadeInHoldOut sets no alpha without
  // "TimeOver".
  return text != nullptr ? text->color.a : 1;
}

Sequence Countdown::FadeInHoldOut(Text* text, float hold) {
  // Without "TimeOver" there is no alpha to fade from: the banner shows as it is.
  const bool fades = text != nullptr && timeOverText.get() != nullptr;
  // The fade in starts from the alpha "TimeOver" has (the banners share its look); the
  // fade out starts from where the fade in ended. Blending the fade out from that same
  // starting alpha, 0 as the banners are laid out, would blank the banner at once and
  // leave a second of nothing before the next step.
  float from = BannerAlpha();
  // Held as a Ref and asked again after each wait, because the sequence spans many frames.
  const Ref<Text> faded = text;
  static constexpr float kTargets[] = {1, 0};
  for (const float to : kTargets) {
    double elapsed = 0;
    while (elapsed < kFadeSeconds) {
      // Fading in from 0, a quarter second gives alpha 0.25; fading out from 1, it gives 0.75.
      if (fades) SetAlpha(faded.get(), from + (to - from) * static_cast<float>(elapsed / kFadeSeconds));
      co_await NextFrame();
      elapsed += time().deltaTime;
    }
    // The loop stops at the first frame past the fade time without drawing it, so the exact target
    // is set here.
    if (fades) SetAlpha(faded.get(), to);
    if (to == 1) co_await WaitForSeconds(hold);
    from = to;
  }
}

Sequence Countdown::GoalBanner(GameObject* banner) {
  ShowCanvas(banner);
  co_await FadeInHoldOut(Found<Text>(banner, "Text"), kGoalHoldSeconds);
}

Sequence Countdown::TimeOver() {
  // Both flags are set before the first wait, so a goal met while the banner shows can't turn the
  // loss into a victory.
  stoptimer = true;
  lose = true;
  GameObject* hero = player.get();
  auto* controller = hero != nullptr ? hero->GetComponent<FenechCharacterController>() : nullptr;
  if (controller != nullptr) controller->SetFreezed(true);
  ShowCanvas(timeOverCont.get());
  co_await FadeInHoldOut(timeOverText.get(), kResultHoldSeconds);
  // Looked up again because the pointer from before the banner may no longer be valid after the
  // wait.
  hero = player.get();
  controller = hero != nullptr ? hero->GetComponent<FenechCharacterController>() : nullptr;
  if (controller != nullptr) controller->AdventureRespawn();
}

void Countdown::ShowVictory() {
  if (lose || stoptimer) return;
  const GameObject* hero = player.get();
  const FenechStats* stats = hero != nullptr ? hero->GetComponent<FenechStats>() : nullptr;
  if (stats == nullptr || stats->health.CurrentVal() <= 0) return;
  // Set before the sequence starts, so a second call is refused and the tick that called this
  // starts no time over.
  stoptimer = true;
  StartSequence(Victory());
}

Sequence Countdown::Victory() {
  if (GameObject* hero = player.get()) {
    if (auto* stats = hero->GetComponent<FenechStats>()) {
      // Done before the banner, so the hero is already marked immortal during the roughly three
      // seconds until the end opens.
      stats->Immortal = true;
      stats->UsedImmortal = true;
    }
  }
  GameObject* banner = victoryText.get();
  ShowCanvas(banner);
  co_await FadeInHoldOut(Found<Text>(banner, "Text"), kResultHoldSeconds);
  OpenTheEnd();
}

void Countdown::OpenTheEnd() {
  const auto* manager = GetComponent<AdventureManager>();
  GameObject* end = manager != nullptr ? manager->endOfLevel.get() : nullptr;
  if (end == nullptr) return;
  // Receives the seconds left on the clock: a start of 60 stopped after 38 ticks, with no pickups,
  // passes 22. It is written before the trigger goes on, so the end has its time when the hero can
  // reach it.
  if (auto* level = end->GetComponent<EndOfLevel>()) level->spentTime = timeLeft;
  if (auto* trigger = end->GetComponent<BoxCollider2D>()) trigger->SetEnabled(true);
}

namespace {
const bool kRegistered = RegisterComponent<Countdown>("Countdown", [](auto& t) {
  using C = Countdown;
  t.Field("timeLeft", &C::timeLeft);
  t.Field("timeLeftComplexity2", &C::timeLeftComplexity2);
  t.Field("timeLeftComplexity3", &C::timeLeftComplexity3);
  t.Field("countdown", &C::countdown);
  t.Field("timer", &C::timer);
  t.Field("adventureType", &C::adventureType);
  t.Field("timetoSurvive", &C::timetoSurvive);
  t.Field("lose", &C::lose);
  t.Field("stoptimer", &C::stoptimer);
  t.Field("realTimer", &C::realTimer);
  t.Field("player", &C::player);
  t.Field("green", &C::green);
  t.Field("orange", &C::orange);
  t.Field("red", &C::red);
  t.Field("cont", &C::cont);
  t.Field("timeOverCont", &C::timeOverCont);
  t.Field("timeOverText", &C::timeOverText);
  t.Field("arenaText", &C::arenaText);
  t.Field("runnerText", &C::runnerText);
  t.Field("bossText", &C::bossText);
  t.Field("minigameText", &C::minigameText);
  t.Field("victoryText", &C::victoryText);
  t.Operation("UpdateTime", &C::UpdateTime);
  t.Operation("ShowVictory", &C::ShowVictory);
});
}  // namespace

}  // namespace fennec
