#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/scene/component.h"

namespace fennec {

// A simple clip animation: named clips, one playing at a time. It advances with game
// time once a frame after the update pass (AnimationSystem) and then sets what its curves
// give for that time: the local position, rotation and scale and the active flag of its
// own object or of descendants named by path. A clip that loops starts over; one that
// does not sets its values at its end and stops there, so the objects hold its last
// keys. Disabling it pauses it. Curves naming an object that is not there do nothing.
//
// An object moved by a position curve that carries a Rigidbody2D is given the curve's
// speed as its velocity, so that physics moves it along with the clip and it carries on
// at that speed when the clip ends: a stone thrown along an arc lands with the arc's
// speed, and is at rest when the last key comes before the clip's end.
class Animation : public Component {
 public:
  // ---- level data ----
  std::vector<AnimationClip> clips;
  std::string clip;  // the default clip, played by Play() and automatically
  // Plays the default clip whenever the component is enabled.
  bool playAutomatically = true;

  // Each starts the clip from its beginning (its values are first set at the next
  // advance); false, and nothing changes, when there is no such clip.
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
  // Sets the values of clips[index]'s curves at `time` seconds into it.
  void Apply(size_t index, float time);

  int playing_ = -1;  // index into clips
  double time_ = 0;
};

}  // namespace fennec
