#pragma once

#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"

namespace fennec {

// Everything the sound card is opened with; every default is here.
struct SdlAudioSettings {
  // SDL's audio driver ("dummy" plays into nothing, for tests); empty: SDL's choice,
  // which the SDL_AUDIODRIVER environment variable also sets.
  std::string driver;
  int frequency = 44100;  // samples a second
  int chunkSize = 1024;   // samples mixed at once: about 23 ms at 44.1 kHz
  int channels = 32;      // sounds heard at once
};

// The sound card through SDL_mixer: sounds are WAV files decoded whole into the card's
// format (16-bit stereo) when loaded, and resampled copies are made from them.
class SdlAudioDevice final : public AudioDevice {
 public:
  // Opens the audio device; nullptr, with the reason in `error`, when there is none.
  static std::unique_ptr<SdlAudioDevice> Open(const SdlAudioSettings& settings, std::string& error);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  int channelCount() const override { return channels_; }
  Sound Load(const std::filesystem::path& file, std::string& error) override;
  Sound Resample(Sound sound, double speed) override;
  void Play(int channel, Sound sound, bool loop) override;
  void Halt(int channel) override;
  void SetVolume(int channel, float volume) override;
  void Pause(int channel) override;
  void Resume(int channel) override;

  // What the mixer reports, for tests and tools.
  bool playing(int channel) const;
  bool paused(int channel) const;
  int volume(int channel) const;  // 0..MIX_MAX_VOLUME
  double seconds(Sound sound) const;

 private:
  // A sound's samples; `chunk` points into `samples` for resampled ones, and into the
  // mixer's own memory for loaded ones (`loaded`, freed by the mixer).
  struct Entry {
    Mix_Chunk* loaded = nullptr;
    Mix_Chunk chunk{};
    std::vector<Sint16> samples;
  };

  explicit SdlAudioDevice(int channels) : channels_(channels) {}
  const Mix_Chunk* ChunkOf(Sound sound) const;
  bool ValidChannel(int channel) const { return channel >= 0 && channel < channels_; }

  int channels_;
  int frequency_ = 0;
  // Pointers, so that a chunk the mixer plays never moves.
  std::vector<std::unique_ptr<Entry>> sounds_;
};

}  // namespace fennec
