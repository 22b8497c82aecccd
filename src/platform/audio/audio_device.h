#pragma once

#include <filesystem>
#include <string>

namespace fennec {

// The calls an AudioOutput makes of a sound card: the real one plays through SDL_mixer
// (SdlAudioDevice); a test records them. A device has a fixed number of channels, each
// playing one sound at a time, numbered from 0.
class AudioDevice {
 public:
  // A loaded sound; kNoSound for none.
  using Sound = int;
  static constexpr Sound kNoSound = -1;

  virtual ~AudioDevice() = default;

  virtual int channelCount() const = 0;
  // Reads a sound file; kNoSound, with the reason in `error`, when it cannot be played.
  virtual Sound Load(const std::filesystem::path& file, std::string& error) = 0;
  // A new sound: `sound` played `speed` times as fast (and so higher or lower in tone),
  // made once here so that playing it costs no more than any other sound.
  virtual Sound Resample(Sound sound, double speed) = 0;
  // Starts `sound` from its beginning on `channel`, replacing what it played; over and
  // over when `loop`. The channel keeps its volume and is not paused.
  virtual void Play(int channel, Sound sound, bool loop) = 0;
  virtual void Halt(int channel) = 0;
  // 0 silent .. 1 as recorded.
  virtual void SetVolume(int channel, float volume) = 0;
  virtual void Pause(int channel) = 0;
  virtual void Resume(int channel) = 0;
};

}  // namespace fennec
