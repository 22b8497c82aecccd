/*
 * Turns the hero's entry into the trigger into a frozen, scored and saved level end, then runs
 * timed steps up to the results. Start caches the texts and gauges of the panel that fits the game
 * type, and OnTriggerEnter2D picks the first step. Story levels with a video pass through
 * PlayVideo and OnVideoComplete to ShowLevelResults; the others fade straight to their results.
 * FadeThen links the steps through pending_, and both results steps end in ResultsAnimation.
 * spentTime must be set before ScoreAmount is read, as adventure scores include it.
 */
#include "flow/end_of_level.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "camera/camera_2d_follow.h"
#include "combat/bar_script.h"
#include "flow/count_up.h"
#include "flow/countdown.h"
#include "flow/level_goals.h"
#include "hero/fenech_character_controller.h"
#include "hero/fenech_stats.h"
#include "menus/menu_panels.h"
#include "menus/start_options.h"
#include "persistence/game_type.h"
#include "persistence/save_game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/reflection/reflect.h"
#include "platform/ui/text.h"
#include "shared/find_in_children.h"
#include "story/cover_image.h"
#include "story/video_object.h"

namespace fennec {
namespace {

template <typename T>
T* FindIn(GameObject* panel, const char* name) {
  GameObject* found = FindInChildren(panel, name);
  return found != nullptr ? found->GetComponent<T>() : nullptr;
}

void Write(Text* text, const std::string& value) {
  if (text != nullptr) text->text = value;
}

}  // namespace

bool EndOfLevel::IsAdventure() const {
  // Every type but HISTORY takes the adventure path, including one added later.
  return SaveGameManager::Instance().CurrentGameType != GameType::HISTORY;
}

int32_t EndOfLevel::ScoreAmount() const {
  const LevelGoals* goals = LevelGoals::Current.get();
  if (goals == nullptr) return 0;
  const int64_t timeLeft = IsAdventure() ? spentTime : 0;
  // Summed in 64 bits and clamped before narrowing, as large counts times 10 can pass the 32-bit
  // range. With 12 kills, 40 seconds left and 30 crystals, an adventure level gives 82 x 10 = 820
  // and a story level 42 x 10 = 420.
  const int64_t score = (int64_t{goals->KilledEnemies} + timeLeft + goals->crystalsPickedNow) * 10;
  return static_cast<int32_t>(std::clamp<int64_t>(score, INT32_MIN, INT32_MAX));
}

void EndOfLevel::Start() {
  const MenuPanels* panels = MenuPanels::Current.get();
  GameObject* panel = nullptr;
  if (panels != nullptr)
    panel = IsAdventure() ? panels->AdventureResultsPanel.get() : panels->LevelResultsPanel.get();
  mainCamera = engine().Find("MainCamera");
  enemiesKilledText = FindIn<Text>(panel, "EnemiesKilled");
  chestsOpenedText = FindIn<Text>(panel, "ChestsOpened");
  crystalsPickedText = FindIn<Text>(panel, "CrystalsPicked");
  // Adventure levels stop here, with no gauges looked up and no video listener added;
  // OnTriggerEnter2D does not play a video for them either.
  if (IsAdventure()) {
    ScoreText = FindIn<Text>(panel, "ScoreText");
    return;
  }
  star1Bar = FindIn<BarScript>(panel, "Star1");
  star2Bar = FindIn<BarScript>(panel, "Star2");
  star3Bar = FindIn<BarScript>(panel, "Star3");
  for (BarScript* bar : {star1Bar.get(), star2Bar.get(), star3Bar.get()}) {
    if (bar == nullptr) continue;
    // The gauges are fed the ledger's fractions, so a full bar is 1: 3 of 4 enemies sets 0.75.
    bar->InitialMaxValue = 1;
    bar->MaxValue = 1;
  }
  if (videoObject.get() == nullptr) videoObject = GetComponent<VideoObject>();
  if (VideoObject* video = videoObject.get()) {
    // Kept apart from videoObject, a public field that can change, so that OnDestroy removes the
    // listener from the object it was added to. The listener captures this and must not outlive
    // the component.
    listenedVideo_ = video;
    videoListener_ = video->onVideoComplete.AddListener([this](VideoObject& v) { OnVideoComplete(v); });
  }
}

void EndOfLevel::OnDestroy() {
  if (VideoObject* video = listenedVideo_.get(); video != nullptr && videoListener_ != 0)
    video->onVideoComplete.RemoveListener(videoListener_);
  videoListener_ = 0;
}

void EndOfLevel::OnTriggerEnter2D(Collider2D& other) {
  GameObject& body = other.gameObject();
  if (isVisited || !body.CompareTag("Player")) return;
  // A hero dying on the threshold is carried back, not brought to the results.
  const auto* stats = body.GetComponentInParent<FenechStats>();
  if (stats != nullptr && !stats->isAlive()) return;
  // Set only after the checks above, so a hero who died here can still finish the level on a later
  // entry.
  isVisited = true;

  if (StartOptions* options = StartOptions::Current.get()) {
    options->inGame = false;
    options->PlayBackgroundMusic();
  }
  // Game time stands still from here on, which is why the later steps wait in real time.
  engine().time().timeScale = 0;

  auto* hero = body.GetComponentInParent<FenechCharacterController>();
  const bool adventure = IsAdventure();
  // The time left is the countdown's on the hero's adventure manager; a level without
  // one ends with none.
  if (adventure) {
    GameObject* manager = hero != nullptr ? hero->AdventureManager.get() : nullptr;
    const auto* countdown = manager != nullptr ? manager->GetComponent<Countdown>() : nullptr;
    spentTime = countdown != nullptr ? countdown->timeLeft : 0;
  }

  if (adventure) {
    FadeThen(kDimmedAlpha, &EndOfLevel::ShowAdventureResults);
  } else {
    for (BarScript* bar : {star1Bar.get(), star2Bar.get(), star3Bar.get()})
      if (bar != nullptr) bar->SetValue(0);
    if (videoObject.get() != nullptr)
      FadeThen(1, &EndOfLevel::PlayVideo);
    else
      FadeThen(kDimmedAlpha, &EndOfLevel::ShowLevelResults);
  }

  // Scored and saved in the frame of the entry, before any panel shows.
  if (LevelGoals* goals = LevelGoals::Current.get()) goals->Score = ScoreAmount();
  // Must follow the scoring, which itself needs spentTime from the countdown, so that the save
  // finds this run's score in the ledger.
  if (MenuPanels* panels = MenuPanels::Current.get()) panels->SaveGameFinal();
  if (AudioSource* run = hero != nullptr ? hero->runSound.get() : nullptr) run->Stop();
}

void EndOfLevel::FadeThen(float alpha, void (EndOfLevel::*step)()) {
  if (CoverImage* cover = CoverImage::Current.get()) cover->Fade(CoverType::Plain, alpha, kFadeSeconds);
  // A newer step replaces one still waiting, so two steps cannot both come due.
  StopSequence(pending_);
  pending_ = StartSequence(AfterFade(step));
}

Sequence EndOfLevel::AfterFade(void (EndOfLevel::*step)()) {
  co_await WaitForSecondsRealtime(kFadeSeconds);
  // Cleared before the step runs, so that a FadeThen called from within the step neither stops
  // this running sequence nor has its new handle wiped.
  pending_ = {};
  (this->*step)();
}

void EndOfLevel::PlayVideo() {
  VideoObject* video = videoObject.get();
  if (GameObject* camera = mainCamera.get()) {
    // Following stays off while the video plays, so that it does not compete with the position set
    // here; OnVideoComplete turns it on again.
    if (auto* follow = camera->GetComponent<Camera2DFollow>()) follow->SetEnabled(false);
    Vector3 at = camera->transform().position();
    camera->transform().SetPosition({at.x, at.y, kVideoCameraZ});
  }
  if (video != nullptr) video->Play();
}

void EndOfLevel::OnVideoComplete(VideoObject&) {
  // Set again so that the results open over a stopped game, whatever the time scale was during the
  // video.
  engine().time().timeScale = 0;
  if (GameObject* camera = mainCamera.get()) {
    if (auto* follow = camera->GetComponent<Camera2DFollow>()) follow->SetEnabled(true);
    Vector3 at = camera->transform().position();
    camera->transform().SetPosition({at.x, at.y, kPlayCameraZ});
  }
  FadeThen(kDimmedAlpha, &EndOfLevel::ShowLevelResults);
}

void EndOfLevel::ShowLevelResults() {
  const LevelGoals* goals = LevelGoals::Current.get();
  // The zeros stand until the count-up begins, and a missing ledger shows goals of 0.
  Write(enemiesKilledText.get(), CountUp::OfGoal(0, goals != nullptr ? goals->EnemiesToKill : 0));
  Write(chestsOpenedText.get(), CountUp::OfGoal(0, goals != nullptr ? goals->ChestsToOpen : 0));
  Write(crystalsPickedText.get(), CountUp::OfGoal(0, goals != nullptr ? goals->CrystalsToPick : 0));
  if (MenuPanels* panels = MenuPanels::Current.get()) panels->OpenLevelResultsPanel();
  StartSequence(ResultsAnimation(true));
}

void EndOfLevel::ShowAdventureResults() {
  for (Text* text :
       {enemiesKilledText.get(), chestsOpenedText.get(), crystalsPickedText.get(), ScoreText.get()})
    Write(text, "0");
  if (MenuPanels* panels = MenuPanels::Current.get()) panels->OpenAdventureResultsPanel();
  StartSequence(ResultsAnimation(false));
}

Sequence EndOfLevel::ResultsAnimation(bool story) {
  co_await WaitForSecondsRealtime(kPanelDelay);
  // Looked up after the wait, as the ledger may have gone meanwhile; without one the texts keep
  // their opening zeros.
  const LevelGoals* goals = LevelGoals::Current.get();
  if (goals == nullptr) co_return;
  CountUp counts[4];
  if (story) {
    if (BarScript* bar = star1Bar.get()) bar->SetValue(goals->PercentOfEnemies());
    if (BarScript* bar = star2Bar.get()) bar->SetValue(goals->PercentOfChests());
    // This fraction is taken from PickedCrystals, which includes earlier runs, while the text
    // below counts this run's crystals.
    if (BarScript* bar = star3Bar.get()) bar->SetValue(goals->PercentOfCrystals());
    const auto ofGoal = &CountUp::ToGoal;
    counts[0] = ofGoal(enemiesKilledText.get(), goals->KilledEnemies, goals->EnemiesToKill);
    counts[1] =
        ofGoal(chestsOpenedText.get(), static_cast<int32_t>(goals->OpenedChests.size()), goals->ChestsToOpen);
    counts[2] = ofGoal(crystalsPickedText.get(), goals->crystalsPickedNow, goals->CrystalsToPick);
  } else {
    counts[0] = CountUp{enemiesKilledText.get(), goals->KilledEnemies};
    counts[1] = CountUp{chestsOpenedText.get(), spentTime};
    counts[2] = CountUp{crystalsPickedText.get(), goals->crystalsPickedNow};
    // Computed again by the same formula that filled the ledger's Score. Only this branch uses the
    // fourth entry.
    counts[3] = CountUp{ScoreText.get(), ScoreAmount(), -1, 5};
  }
  co_await CountUpTogether(counts, time(), kCountSeconds);
}

namespace {

// ScoreAmount is a property, worked out at each read. OnVideoComplete is not registered, as it is
// reached through the listener added in Start.
const bool kRegistered = RegisterComponent<EndOfLevel>("EndOfLevel", [](auto& t) {
  using E = EndOfLevel;
  t.Field("isVisited", &E::isVisited);
  t.Field("videoObject", &E::videoObject);
  t.Field("enemiesKilledText", &E::enemiesKilledText);
  t.Field("chestsOpenedText", &E::chestsOpenedText);
  t.Field("crystalsPickedText", &E::crystalsPickedText);
  t.Field("ScoreText", &E::ScoreText);
  t.Field("mainCamera", &E::mainCamera);
  t.Field("star1Bar", &E::star1Bar);
  t.Field("star2Bar", &E::star2Bar);
  t.Field("star3Bar", &E::star3Bar);
  t.Field("spentTime", &E::spentTime);
  t.Property("ScoreAmount", &E::ScoreAmount);
  t.Operation("ShowLevelResults", &E::ShowLevelResults);
  t.Operation("ShowAdventureResults", &E::ShowAdventureResults);
  t.Operation("PlayVideo", &E::PlayVideo);
});

}  // namespace
}  // namespace fennec
