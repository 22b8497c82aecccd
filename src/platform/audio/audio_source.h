#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"

namespace fennec {

// Plays one clip at a time. Playback runs on real time (a paused game still sounds)
// at `pitch` times normal speed, and stops at the clip's end unless it loops; the
// AudioSystem moves it on once a frame. Disabling the source stops it. This is only
// the state of the sound: an AudioOutput, when the window has one, makes it heard.
class AudioSource : public Component {
 public:
  AudioClip clip;
  float volume = 1;  // 0..1
  float pitch = 1;   // playback speed factor; also raises the tone
  bool loop = false;
  // Plays whenever the component is enabled on an active object.
  bool playOnAwake = true;
  // The mixer group it sounds through ("Music", "SFX"), whose volume scales its own;
  // empty, or a group no mixer has: its own volume alone.
  std::string mixerGroup;

  // Starts the clip from its beginning (again, when already playing). Without a clip
  // of some length nothing plays.
  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  // Seconds into the clip.
  float playTime() const { return static_cast<float>(position_); }

  // ---- for the engine ----
  // Counts every Play that started the clip, so that an output can tell a replay
  // within one frame from a sound that went on.
  uint32_t playCount() const { return plays_; }
  void Advance(float realSeconds);
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool playing_ = false;
  double position_ = 0;
  uint32_t plays_ = 0;
};

}  // namespace fennec
