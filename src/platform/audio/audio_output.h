#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_device.h"

namespace fennec {

class AudioSource;
class AudioSystem;
class Engine;

// Makes the engine's audio sources heard on a device, as the RenderSystem makes the
// scene seen: it only reads their state (clip, volume, pitch, loop, playing, the
// mixer's group gains) at the end of each frame and turns what changed into device
// calls. The game's behaviour never depends on it, so a run with and without one is
// the same.
//
// Each playing source holds a device channel while it plays; with every channel taken
// a new sound is not heard (said once). Clips are loaded when a source that names them
// joins (or at the latest when it plays) and kept; a file the device cannot read is
// said once and stays silent. Pitch is heard in semitone steps between a quarter and
// four times normal speed: each step of a clip is resampled once, when first played,
// and kept, so a steady frame allocates nothing. A pitch of (about) 0 holds the sound
// still, as the source's clock stands still; a pitch or loop changed while a sound
// plays is heard from its next Play. While the application is in the background every
// channel is paused.
//
// Attach it after the engine is made and let it go before the engine goes; the device
// must outlive it.
class AudioOutput {
 public:
  // Semitones each way from normal speed that pitch is heard to.
  static constexpr int kPitchRange = 24;

  AudioOutput(Engine& engine, AudioDevice& device);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // ---- for the AudioSystem ----
  void Joined(const AudioSource& source);
  void Left(const AudioSource& source);
  // Once a frame, at its end.
  void Sync();

 private:
  struct Channel {
    const AudioSource* source = nullptr;  // none: free
    uint32_t plays = 0;                   // the source's playCount() when started
    std::string clip;                     // the clip's name when started
    float volume = -1;                    // as last set on the device
    bool paused = false;
  };
  struct Clip {
    AudioDevice::Sound sound = AudioDevice::kNoSound;
    // By semitone offset + kPitchRange; made when first played.
    std::array<AudioDevice::Sound, 2 * kPitchRange + 1> pitched;
  };

  Clip* ClipFor(std::string_view name);
  AudioDevice::Sound SoundFor(const AudioSource& source);
  int ChannelOf(const AudioSource& source) const;
  void Start(int channel, const AudioSource& source);
  void Free(int channel);

  Engine& engine_;
  AudioDevice& device_;
  AudioSystem* system_;
  std::vector<Channel> channels_;
  std::map<std::string, Clip, std::less<>> clips_;
  bool warnedFull_ = false;
};

}  // namespace fennec
