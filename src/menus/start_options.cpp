/*
 * Takes the player from a menu choice into a level, the main menu or the credits, and switches the
 * music on the way. A choice stores its target in the fields and in SaveGameManager, then
 * FadeOutThen darkens the screen and calls the next step: the intro, LoadAsync or OpenMenuScene.
 * isLoadingScene is raised at the start of that path and lowered at its end or on failure;
 * requests that would start a load return early while it is up. As a scene arrives, OnSceneLoaded
 * starts its track and puts the hero at the saved check point.
 */
#include "menus/start_options.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flow/check_point.h"
#include "hero/fenech_character_controller.h"
#include "menus/menu_panels.h"
#include "menus/pause.h"
#include "menus/play_music.h"
#include "persistence/save_game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/reflection/reflect.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "shared/number_text.h"
#include "story/cover_image.h"
#include "story/video_object.h"

namespace fennec {
namespace {

constexpr float kGradientsFade = 0.1f;  // seconds: the death and hurt covers off after a load
constexpr float kLoadedAt = 0.9f;       // a load's progress once the scene is ready to switch in
constexpr int kTargetFrameRate = 60;

// With no cover in the scene, done runs at once, since the next step of a scene change hangs on it
// and would otherwise never come.
void FadeCover(CoverType type, float alpha, float seconds, std::function<void()> done = {}) {
  if (CoverImage* cover = CoverImage::Current.get()) {
    cover->Fade(type, alpha, seconds, std::move(done));
  } else if (done) {
    done();
  }
}

void ClearGradients() {
  FadeCover(CoverType::GradientRed, 0, kGradientsFade);
  FadeCover(CoverType::Gradient, 0, kGradientsFade);
}

void ShowCrystals(bool shown) {
  if (const MenuPanels* panels = MenuPanels::Current.get()) {
    if (GameObject* counter = panels->CrystalsCont.get()) counter->SetActive(shown);
  }
}

}  // namespace

Ref<StartOptions> StartOptions::Current;

void StartOptions::Awake() {
  if (Current != nullptr && !IsLive()) {
    // The copy "MainMenu" brings along on every return: its intro video is the one now
    // in the scene, so the live component listens to that one instead.
    if (VideoObject* video = introVideo.get()) Current->ListenToIntro(video);
    return;
  }
  Current = this;
  playMusic = GetComponent<PlayMusic>();
  ListenToIntro(introVideo.get());
  engine().screen().targetFrameRate = kTargetFrameRate;
  engine().screen().vSyncCount = 0;
}

// Moves the one completion listener to another video. The id is valid only on the video that gave
// it, so listenedIntro_ remembers that video apart from the public introVideo field, which level
// data can set.
void StartOptions::ListenToIntro(VideoObject* video) {
  if (VideoObject* old = listenedIntro_.get(); old != nullptr && introListener_ != 0)
    old->onVideoComplete.RemoveListener(introListener_);
  introListener_ = 0;
  introVideo = video;
  listenedIntro_ = video;
  if (video == nullptr) return;
  introListener_ = video->onVideoComplete.AddListener([this](VideoObject&) {
    // A video that ends without PlayIntroOrLoad having asked for it must not start a load. The
    // flag is lowered before BeginLoad, so one play gives one load.
    if (!waitingForIntro_) return;
    waitingForIntro_ = false;
    BeginLoad();
  });
}

void StartOptions::OnEnable() {
  // Only the live component listens, and only once; a second listener would restart the track and
  // move the hero again on each scene load.
  if (!IsLive() || sceneListener_ != 0) return;
  sceneListener_ = engine().scenes().sceneLoaded.AddListener([this](Scene& scene) { OnSceneLoaded(scene); });
}

void StartOptions::OnDisable() {
  if (sceneListener_ != 0) engine().scenes().sceneLoaded.RemoveListener(sceneListener_);
  sceneListener_ = 0;
}

void StartOptions::OnDestroy() {
  if (VideoObject* video = listenedIntro_.get(); video != nullptr && introListener_ != 0)
    video->onVideoComplete.RemoveListener(introListener_);
  introListener_ = 0;
}

// ---- choosing what to play ----

void StartOptions::StartButtonClicked() {
  if (isLoadingScene) return;
  Pause* pause = Pause::Current.get();
  if (inGame && pause != nullptr && pause->isPaused) {
    // The start button of the pause menu resumes, in the story and the adventure alike.
    pause->UnPause();
    return;
  }
  SaveGameManager& saves = SaveGameManager::Instance();
  saves.CurrentGameType = GameType::HISTORY;
  sceneToStart = saves.AvailableLevels();
  ShowCrystals(false);
  saves.CurrentLevelNumber = sceneToStart;
  // The intro plays only for a player at level 1 with no record of it; a record means the level is
  // loaded directly.
  if (sceneToStart == 1 && saves.CurrentLevel() == nullptr)
    RunIntro();
  else
    LoadSelectedScene();
}

void StartOptions::LevelButtonClicked(int32_t levelToStart) {
  if (isLoadingScene) return;
  SaveGameManager& saves = SaveGameManager::Instance();
  saves.CurrentGameType = GameType::HISTORY;
  ShowCrystals(false);
  // With 3 levels available, 5 becomes 3 and 0 becomes 1. The lower bound is applied last, so the
  // result is at least 1 even if no level were available.
  sceneToStart = std::max(1, std::min(levelToStart, saves.AvailableLevels()));
  if (sceneToStart != 1) {
    LoadSelectedScene();
    return;
  }
  saves.CurrentLevelNumber = 1;
  if (saves.AvailableLevels() == 1 && saves.CurrentLevel() == nullptr &&
      engine().scenes().activeSceneName() == "MainMenu")
    RunIntro();
  else
    LoadSelectedScene();
}

void StartOptions::RestartLevelButtonClicked(int32_t levelToRestart) {
  if (isLoadingScene) return;
  int32_t level = std::min(levelToRestart, SaveGameManager::Instance().AvailableLevels());
  if (level < 2) level = 1;
  sceneToStart = level;
  RemoveSavedData(level);
  LoadSelectedScene();
}

// Level n lives at index n - 1, and a level without a record is left alone. The record itself
// stays, only its progress within the level is emptied, so the level still has a record
// afterwards.
void StartOptions::RemoveSavedData(int32_t levelToRestart) {
  SaveGameManager& saves = SaveGameManager::Instance();
  auto& levels = saves.GameData.Levels;
  if (!levels || levelToRestart < 1 || levels->size() < static_cast<size_t>(levelToRestart)) return;
  std::optional<LevelData>& record = (*levels)[static_cast<size_t>(levelToRestart - 1)];
  if (!record) return;
  if (record->CheckPoints) record->CheckPoints->clear();
  if (record->LeverArms) record->LeverArms->clear();
  if (record->SavedStones) record->SavedStones->clear();
  if (record->SaveDestroyedObjects) record->SaveDestroyedObjects->clear();
  record->SavedEnigma.reset();
  saves.SaveGameData();
}

// Only notes the choice; the load starts when AdventureComplexitySelected follows. The level
// number goes to the save and the scene number names the scene, so several levels can share one
// scene.
void StartOptions::AdventureLevelSelected(int32_t levelNumber, int32_t sceneNumber) {
  SaveGameManager& saves = SaveGameManager::Instance();
  saves.CurrentGameType = GameType::ADVENTURE;
  ShowCrystals(false);
  AdventureLevelNumber = levelNumber;
  AdventureSceneToStart = sceneNumber;
  saves.CurrentLevelNumber = levelNumber;
}

void StartOptions::AdventureComplexitySelected(int32_t complexity) {
  if (isLoadingScene) return;
  AdventureLevelComplexity = complexity;
  LoadSelectedScene();
}

// ---- loading ----

void StartOptions::FadeOutThen(void (StartOptions::*then)()) {
  // Raised before the fade rather than at the load, so a second click while the screen darkens is
  // dropped.
  isLoadingScene = true;
  // The menu would stay bright over the darkening cover.
  if (MenuPanels* panels = MenuPanels::Current.get()) panels->CloseMainMenuPanel();
  if (changeMusicOnStart) {
    if (PlayMusic* music = playMusic.get()) music->FadeDown(fadeAnimationTime);
  }
  // The fade ends later, when this component may be gone; the Ref is checked then instead of using
  // a bare this.
  Ref<StartOptions> self = this;
  FadeCover(CoverType::Plain, 1, fadeAnimationTime, [self, then] {
    if (StartOptions* options = self.get()) (options->*then)();
  });
}

void StartOptions::RunIntro() {
  if (isLoadingScene) return;
  FadeOutThen(&StartOptions::PlayIntroOrLoad);
}

void StartOptions::PlayIntroOrLoad() {
  VideoObject* video = introVideo.get();
  // Without a video there is no completion to wait for, so the load starts here.
  if (video == nullptr) {
    BeginLoad();
    return;
  }
  // Before Play: a video that cannot play ends at once, inside it.
  waitingForIntro_ = true;
  video->Play();
}

void StartOptions::LoadSelectedScene() {
  if (isLoadingScene) return;
  FadeOutThen(&StartOptions::BeginLoad);
}

void StartOptions::BeginLoad() { StartSequence(LoadAsync()); }

// Loads the chosen scene over several frames while the loading panel shows its progress, then
// hands over to the level or to LoadFailed. Scenes are named by number: story level 3 loads "3",
// while adventure level 12 with scene 4 sets the current level to 12 and loads "4".
Sequence StartOptions::LoadAsync() {
  SaveGameManager& saves = SaveGameManager::Instance();
  std::string scene;
  if (saves.CurrentGameType == GameType::ADVENTURE) {
    saves.CurrentLevelNumber = AdventureLevelNumber;
    scene = std::to_string(AdventureSceneToStart);
  } else {
    saves.CurrentLevelNumber = sceneToStart;
    scene = std::to_string(sceneToStart);
  }
  const std::shared_ptr<const AsyncOperation> load = engine().scenes().LoadSceneAsync(scene);
  MenuPanels* panels = MenuPanels::Current.get();
  if (panels != nullptr) panels->OpenLoadingPanel();
  GameObject* loading = panels != nullptr ? panels->LoadingPanel.get() : nullptr;
  // Slider and text are kept as Refs and looked up again each frame, because objects can disappear
  // while the sequence is suspended.
  Ref<Slider> slider = loading != nullptr ? loading->GetComponentInChildren<Slider>(true) : nullptr;
  Ref<Text> text = loading != nullptr ? loading->GetComponentInChildren<Text>(true) : nullptr;
  while (!load->isDone) {
    // Progress is scaled so that the bar is full when the scene is ready: 0.45 shows 50%, 0.9
    // shows 100%, and anything above is held at 100%.
    const float shown = std::clamp(load->progress / kLoadedAt, 0.0f, 1.0f);
    if (Slider* s = slider.get()) s->SetValueWithoutNotify(shown);
    if (Text* t = text.get()) t->text = std::to_string(static_cast<int>(shown * 100)) + "%";
    co_await NextFrame();
  }
  // Leaves before inGame is set, so a failed load never counts as a level being played.
  if (load->failed) {
    LoadFailed(scene);
    co_return;
  }
  // Fetched again, as the navigator may have changed during the frames spent waiting.
  panels = MenuPanels::Current.get();
  if (panels != nullptr) panels->CloseLoadingPanel();
  isLoadingScene = false;
  inGame = true;
  Pause* pause = Pause::Current.get();
  // An adventure whose items panel is already open begins paused: the time scale and the cover
  // stay as they are. CloseLoadingPanel has just reset the count of open panels, so the items
  // panel is counted again by hand.
  if (saves.CurrentGameType == GameType::ADVENTURE && panels != nullptr && panels->CurrentPanel != nullptr &&
      panels->CurrentPanel == panels->AdventureItemsPanel) {
    panels->OpenedPanelsCount = 1;
    if (pause != nullptr) pause->isPaused = true;
  } else {
    engine().time().timeScale = 1;
    if (pause != nullptr) pause->isPaused = false;
    FadeCover(CoverType::Plain, 0, fadeAnimationTime);
  }
  ClearGradients();
}

// The player stays where the change began, with the screen clear and every request
// open again.
void StartOptions::LoadFailed(const std::string& scene) {
  log::Error("scene '%s' could not be loaded; staying in '%s'", scene.c_str(),
             std::string(engine().scenes().activeSceneName()).c_str());
  MenuPanels* panels = MenuPanels::Current.get();
  if (panels != nullptr) panels->CloseLoadingPanel();
  isLoadingScene = false;
  ClearCover(fadeAnimationTime);
  const Pause* pause = Pause::Current.get();
  // FadeOutThen closed the main menu, so it is reopened for a player who was in a menu or on the
  // pause menu. A level that was running simply goes on.
  if (panels != nullptr && (!inGame || (pause != nullptr && pause->isPaused))) panels->OpenMainMenuPanel();
}

void StartOptions::ClearCover(float seconds) {
  FadeCover(CoverType::Plain, 0, seconds);
  ClearGradients();
  if (changeMusicOnStart) {
    // Undoes the fade down that FadeOutThen began, since no new scene will start a track.
    if (PlayMusic* music = playMusic.get()) music->FadeUp(fadeAnimationTime);
  }
}

void StartOptions::OnSceneLoaded(Scene&) {
  if (changeMusicOnStart) {
    if (PlayMusic* music = playMusic.get()) music->PlayBackgroundMusic();
  }
  MovePlayerToSavedCheckPoint();
}

void StartOptions::MovePlayerToSavedCheckPoint() {
  SaveGameManager& saves = SaveGameManager::Instance();
  if (saves.CurrentGameType != GameType::HISTORY) return;
  const std::string_view scene = engine().scenes().activeSceneName();
  if (scene == "MainMenu" || scene == "titri") return;
  const LevelData* record = saves.CurrentLevel();
  if (record == nullptr || !record->CheckPoints || record->CheckPoints->empty()) return;
  // The last id in the saved list decides. If the scene has no check point with that id, the hero
  // stays where the scene placed him.
  const int32_t last = record->CheckPoints->back();
  std::vector<CheckPoint*> points;
  engine().FindObjectsOfType(points, true);
  const auto at =
      std::find_if(points.begin(), points.end(), [last](const CheckPoint* p) { return p->Id == last; });
  GameObject* hero = engine().FindWithTag("Player");
  if (at == points.end() || hero == nullptr) return;
  const Vector3 point = (*at)->transform().position();
  // Only x and y come from the check point, with y raised by the respawn height; the depth is a
  // fixed one, whatever the check point's own z.
  hero->transform().SetPosition({point.x, point.y + FenechCharacterController::kRespawnHeight,
                                 FenechCharacterController::kRespawnDepth});
  // Else a death after "continue" would send the hero back to the level's start.
  if (auto* controller = hero->GetComponent<FenechCharacterController>())
    controller->checkPoint = &(*at)->gameObject();
  if (Camera* camera = Camera::main()) {
    const Vector3 was = camera->transform().position();
    const Vector3 now = hero->transform().position();
    // The camera jumps along in x and y but keeps its z, and with it its distance from the scene.
    camera->transform().SetPosition({now.x, now.y, was.z});
  }
}

// ---- menus and credits ----

void StartOptions::OpenMainMenuScene() {
  if (isLoadingScene) return;
  FadeOutThen(&StartOptions::OpenMainMenuNow);
}

void StartOptions::OpenTitriScene() {
  if (isLoadingScene) return;
  FadeOutThen(&StartOptions::OpenTitriNow);
}

void StartOptions::OpenMainMenuNow() { OpenMenuScene("MainMenu", true); }

void StartOptions::OpenTitriNow() { OpenMenuScene("titri", false); }

// Leaves a level for a menu scene, at the end of the fade out. Time scale and pause are reset
// first, because the request often comes from the pause menu, where time stands still. The old
// inGame is kept so that it can be put back if the scene is refused.
void StartOptions::OpenMenuScene(const char* scene, bool withMenu) {
  const bool wasInGame = inGame;
  engine().time().timeScale = 1;
  if (Pause* pause = Pause::Current.get()) pause->isPaused = false;
  inGame = false;
  const bool requested = engine().scenes().LoadScene(scene);
  isLoadingScene = false;
  if (!requested) {
    log::Error("scene '%s' could not be loaded; staying in '%s'", scene,
               std::string(engine().scenes().activeSceneName()).c_str());
    inGame = wasInGame;
    ClearCover(fadeAnimationTime);
    return;
  }
  // Captured as a Ref because the callback runs only when the cover has cleared, by which time the
  // scene has changed.
  Ref<MenuPanels> panels = MenuPanels::Current;
  FadeCover(CoverType::Plain, 0, fadeAnimationTime, [panels, withMenu] {
    if (!withMenu || panels == nullptr) return;
    GameObject* counter = panels->CrystalsCont.get();
    if (counter == nullptr) return;
    counter->SetActive(true);
    if (auto* canvas = counter->GetComponent<Canvas>()) canvas->SetEnabled(true);
    if (Text* amount = panels->CrystalsAmount.get())
      amount->text = FloatText(SaveGameManager::Instance().PlayerData.FullCrystals);
  });
  ClearGradients();
  if (!withMenu || panels == nullptr) return;
  panels->UpdateModeButtons();
  // Only the animation: OpenMainMenuPanel would see a level not being played, still in
  // place until the end of this frame, and ask for the main menu scene again.
  GameObject* menu = panels->MainMenuPanel.get();
  if (menu == nullptr) return;
  menu->SetActive(true);
  panels->OpenPanel(menu);
  // Closing a panel switches its canvas off, so activating the object alone would leave the menu
  // invisible.
  if (auto* canvas = menu->GetComponent<Canvas>()) canvas->SetEnabled(true);
  panels->inMainMenu = true;
}

// ---- music ----

void StartOptions::PlayBackgroundMusic() {
  // Returns unless boss music is on, so the scene's track is not restarted from its beginning by a
  // repeated call.
  if (!isBossMusic) return;
  isBossMusic = false;
  StartSequence(SwitchMusic(false));
}

void StartOptions::PlayBossMusic() {
  if (isBossMusic) return;
  isBossMusic = true;
  StartSequence(SwitchMusic(true));
}

// Fades out, waits for as long as that fade lasts, then starts the other track, which fades itself
// in. The wait is in real time, so the switch also completes while the game is stopped.
Sequence StartOptions::SwitchMusic(bool boss) {
  if (PlayMusic* music = playMusic.get()) music->FadeDown(fadeAnimationTime);
  co_await WaitForSecondsRealtime(fadeAnimationTime);
  // Looked up again after the wait, during which the player component may have been destroyed.
  PlayMusic* music = playMusic.get();
  if (music == nullptr) co_return;
  if (boss)
    music->PlayBossMusic();
  else
    music->PlayBackgroundMusic();
}

namespace {

using S = StartOptions;

const bool kRegistered = RegisterComponent<StartOptions>("StartOptions", [](auto& t) {
  t.Field("changeMusicOnStart", &S::changeMusicOnStart);
  t.Field("inGame", &S::inGame);
  t.Field("playMusic", &S::playMusic);
  t.Field("fadeAnimationTime", &S::fadeAnimationTime);
  t.Field("isLoadingScene", &S::isLoadingScene);
  t.Field("sceneToStart", &S::sceneToStart);
  t.Field("AdventureLevelNumber", &S::AdventureLevelNumber);
  t.Field("AdventureSceneToStart", &S::AdventureSceneToStart);
  t.Field("AdventureLevelComplexity", &S::AdventureLevelComplexity);
  t.Field("introVideo", &S::introVideo);
  t.Field("isBossMusic", &S::isBossMusic);
  t.Operation("StartButtonClicked", &S::StartButtonClicked);
  t.Operation("LevelButtonClicked", &S::LevelButtonClicked);
  t.Operation("RestartLevelButtonClicked", &S::RestartLevelButtonClicked);
  t.Operation("RemoveSavedData", &S::RemoveSavedData);
  // This operation takes two arguments, so it is registered through a function that passes both
  // on.
  t.OperationOfMany("AdventureLevelSelected", [](S& s, int32_t levelNumber, int32_t sceneNumber) {
    s.AdventureLevelSelected(levelNumber, sceneNumber);
  });
  t.Operation("AdventureComplexitySelected", &S::AdventureComplexitySelected);
  t.Operation("LoadSelectedScene", &S::LoadSelectedScene);
  t.Operation("OpenMainMenuScene", &S::OpenMainMenuScene);
  t.Operation("OpenTitriScene", &S::OpenTitriScene);
  t.Operation("PlayBackgroundMusic", &S::PlayBackgroundMusic);
  t.Operation("PlayBossMusic", &S::PlayBossMusic);
  t.Operation("MovePlayerToSavedCheckPoint", &S::MovePlayerToSavedCheckPoint);
});

}  // namespace
}  // namespace fennec
