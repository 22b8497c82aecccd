#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/sequence/sequence.h"

namespace fennec {

class BarScript;
class Text;
class VideoObject;

// The level's end, a trigger area. The hero reaching it freezes the game, scores the
// run from the level's ledger, writes the level-end save in that same frame, plays the
// closing video where the level has one, and counts the results up on the results
// panel: the story panel with its three star gauges, or the adventure panel.
//
// The panel opens from the end's own real-time wait, not from the cover fade's
// callback: another fade of the same cover within that second (a bottle, a dialog, a
// death cover) would drop the callback and leave the game frozen with no panel.
class EndOfLevel : public Component {
 public:
  static constexpr float kFadeSeconds = 1;      // the cover fade before a panel or the video
  static constexpr float kPanelDelay = 0.5f;    // real seconds from the panel to the count-up
  static constexpr float kCountSeconds = 1;     // real seconds of every count-up, whatever its value
  static constexpr float kDimmedAlpha = 0.75f;  // the cover behind the results panel
  static constexpr float kVideoCameraZ = 4;     // the camera out of the way of the video
  static constexpr float kPlayCameraZ = -17;    // and back after it

  bool isVisited = false;        // the end has been reached; later entries are ignored
  Ref<VideoObject> videoObject;  // the closing video on this object, if any
  Ref<Text> enemiesKilledText;   // the results panel's "EnemiesKilled"
  Ref<Text> chestsOpenedText;    // "ChestsOpened"; the time left in adventure levels
  Ref<Text> crystalsPickedText;  // "CrystalsPicked"
  Ref<Text> ScoreText;           // the adventure panel's "ScoreText"
  Ref<GameObject> mainCamera;    // "MainCamera"
  Ref<BarScript> star1Bar;       // the story panel's "Star1", "Star2", "Star3"
  Ref<BarScript> star2Bar;
  Ref<BarScript> star3Bar;
  int32_t spentTime = 0;  // seconds left on the adventure countdown at the end

  // (kills + time left + crystals of this run) x 10; the time left counts only in
  // adventure levels. 0 without a ledger.
  int32_t ScoreAmount() const;

  // The end's steps, each after its cover fade.
  void ShowLevelResults();
  void ShowAdventureResults();
  void PlayVideo();
  void OnVideoComplete(VideoObject& video);

  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(Collider2D& other) override;

 private:
  bool IsAdventure() const;
  // Fades the plain cover to `alpha` and runs `step` once the fade's time is up.
  void FadeThen(float alpha, void (EndOfLevel::*step)());
  Sequence AfterFade(void (EndOfLevel::*step)());
  Sequence ResultsAnimation(bool story);

  uint64_t videoListener_ = 0;
  Ref<VideoObject> listenedVideo_;
  SequenceHandle pending_;
};

}  // namespace fennec
