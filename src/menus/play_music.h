#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer_snapshot.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

class AudioSource;

// The music player beside the main-menu component: a background track per scene of the
// build list, the boss track, and the two mixer snapshots that fade the music out and
// back in. Its source should sound through the mixer group "Music", so that the
// snapshot fades are heard.
class PlayMusic : public Component {
 public:
  std::vector<AudioClip> backgroundMusic;  // by build-list position
  AudioClip bossMusic;
  AudioMixerSnapshot volumeDown;  // the music faded out
  AudioMixerSnapshot volumeUp;    // the music at full volume
  Ref<AudioSource> musicSource;
  float resetTime = 0;  // seconds of the fade in as a track starts

  // The active scene's track (by its build-list position).
  void PlayBackgroundMusic();
  // Takes the track at `musicChoice` when there is one (else keeps the clip it has),
  // fades in and plays.
  void PlaySelectedMusic(int32_t musicChoice);
  void PlayBossMusic();
  // The mixer to the full-volume snapshot, or to the faded-out one, over `seconds` of
  // real time.
  void FadeUp(float seconds);
  void FadeDown(float seconds);
};

}  // namespace fennec
