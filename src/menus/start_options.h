#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/sequence/sequence.h"

namespace fennec {

class PlayMusic;
class Scene;
class VideoObject;
struct AsyncOperation;

// The main-menu component: starts story and adventure levels, loads scenes behind the
// full-screen cover and the loading panel, plays the intro video before the very first
// level, switches between the background and the boss music, and goes back to
// "MainMenu" or on to the credits, "titri".
//
// One scene change at a time: from the request until the new scene is in place
// isLoadingScene is true and every further request is ignored whole, so that it
// changes neither the scene being loaded nor the save. A scene that cannot be
// loaded ends the change where it began: the error log says why, the loading panel
// closes and the cover clears.
class StartOptions : public Component {
 public:
  // The live main-menu component, set when one wakes and none is live.
  static Ref<StartOptions> Current;

  bool changeMusicOnStart = false;  // fade the music around scene changes
  // A level is being played: not in a menu scene, at a level end or at a death panel.
  bool inGame = false;
  Ref<PlayMusic> playMusic;     // at wake: the music player on this object
  float fadeAnimationTime = 1;  // seconds of the cover and music fades of a scene change
  bool isLoadingScene = false;  // a scene change is under way
  int32_t sceneToStart = 1;     // the story level (and its scene's name) to load
  int32_t AdventureLevelNumber = 1;
  int32_t AdventureSceneToStart = 11;
  int32_t AdventureLevelComplexity = 1;  // the chosen adventure difficulty: 1, 2 or 3
  Ref<VideoObject> introVideo;           // played before story level 1's first run
  bool isBossMusic = false;

  // The main menu's start button: the furthest open story level (after the intro on
  // the very first play); on the pause menu it resumes the level.
  void StartButtonClicked();
  // A story level of the level list, brought into 1 .. the open levels.
  void LevelButtonClicked(int32_t levelToStart);
  // Plays the level again from its start: its run state is cleared on disk first.
  void RestartLevelButtonClicked(int32_t levelToRestart);
  // Clears the story level's checkpoints, levers, stones, destroyed objects and Enigma
  // fight, and saves; its scores stay.
  void RemoveSavedData(int32_t levelToRestart);
  void AdventureLevelSelected(int32_t levelNumber, int32_t sceneNumber);
  void AdventureComplexitySelected(int32_t complexity);
  void LoadSelectedScene();
  void OpenMainMenuScene();
  void OpenTitriScene();
  void PlayBackgroundMusic();
  void PlayBossMusic();
  // In a story level with a saved run: the hero one unit above the checkpoint reached
  // last, the camera on the hero, and that checkpoint the hero's respawn point. Called
  // when a scene has loaded.
  void MovePlayerToSavedCheckPoint();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool IsLive() const { return Current.get() == this; }
  void ListenToIntro(VideoObject* video);
  void RunIntro();
  void PlayIntroOrLoad();
  // The cover to black (and the music down), then `then`.
  void FadeOutThen(void (StartOptions::*then)());
  void BeginLoad();
  Sequence LoadAsync();
  void LoadFailed(const std::string& scene);
  void OpenMenuScene(const char* scene, bool withMenu);
  void OpenMainMenuNow();
  void OpenTitriNow();
  void ClearCover(float seconds);
  void OnSceneLoaded(Scene& scene);
  Sequence SwitchMusic(bool boss);

  uint64_t sceneListener_ = 0;
  uint64_t introListener_ = 0;
  Ref<VideoObject> listenedIntro_;
  bool waitingForIntro_ = false;
};

}  // namespace fennec
