#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/scene/component.h"

namespace fennec {

// A simple clip animation: named clips, one playing at a time. It advances with game
// time once a frame after the update pass (AnimationSystem); a clip that does not loop
// stops at its end. Disabling it pauses it.
class Animation : public Component {
 public:
  // ---- level data ----
  std::vector<AnimationClip> clips;
  std::string clip;  // the default clip, played by Play() and automatically
  // Plays the default clip whenever the component is enabled.
  bool playAutomatically = true;

  // Each starts the clip from its beginning; false, and nothing changes, when there is
  // no such clip.
  bool Play();
  bool Play(std::string_view name);
  void Stop();
  bool isPlaying() const { return playing_ >= 0; }
  bool IsPlaying(std::string_view name) const;
  // Seconds into the playing clip.
  double playTime() const { return time_; }

  // ---- for the engine ----
  void Advance(float seconds);
  void OnEnable() override;
  void OnDisable() override;

 private:
  int playing_ = -1;  // index into clips
  double time_ = 0;
};

}  // namespace fennec
