#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/video/video_clip.h"

namespace fennec {

class GameObject;

// Plays a video clip full screen through a camera, on the real clock: a cutscene runs
// its length whatever the time scale. Its stills are drawn over the world and under
// the interface (docs/rendering.md). The clip's sound is not played here; the
// cutscene's own audio source plays it.
class VideoPlayer final : public Component {
 public:
  VideoClip clip;
  // The camera object the picture is drawn through.
  Ref<GameObject> targetCamera;

  // Starts the clip from its beginning, or goes on if it already plays. Without a clip
  // it raises endReached at once, so that callers go on as if it had played. A disabled
  // player (or one on an inactive object) does not start.
  void Play();
  // Stops and rewinds, without endReached.
  void Stop();
  bool isPlaying() const { return playing_; }
  // Seconds played of the clip.
  double playbackTime() const { return playbackTime_; }
  // The clip's still shown now, drawn over the world through the target camera where
  // there is a screen; empty when it shows none or does not play.
  std::string_view picture() const { return playing_ ? clip.PictureAt(playbackTime_) : std::string_view(); }

  // Raised when the clip has played to its end (or at once by Play without a clip),
  // after the player has stopped.
  Event<VideoPlayer&> endReached;

  void Update() override;
  // Disabling the player stops it.
  void OnDisable() override;

 private:
  bool playing_ = false;
  double playbackTime_ = 0;
  int64_t startedOnFrame_ = 0;  // the frame Play started in does not count
};

}  // namespace fennec
