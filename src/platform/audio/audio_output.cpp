/*
 * Carries the state of the playing audio sources over to the channels of a sound device. Sync
 * compares each source with what its channel last received and sends only the differences. Sounds
 * are loaded once per clip name, when a source joins or first needs them, and pitched copies are
 * made on demand. A channel belongs to one source until that source stops or leaves. The device
 * and the engine are held by reference and must outlive this object.
 */
#include "platform/audio/audio_output.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace fennec {
namespace {

// Below this a pitch holds the sound still (the source's clock barely moves).
constexpr float kStillPitch = 1e-3f;
// Volume changes smaller than this are not worth a call (the device has 128 steps).
constexpr float kVolumeStep = 1e-4f;

}  // namespace

AudioOutput::AudioOutput(Engine& engine, AudioDevice& device)
    : engine_(engine), device_(device), system_(engine.system<AudioSystem>()) {
  // A negative channel count is treated as none.
  channels_.resize(static_cast<size_t>(std::max(0, device_.channelCount())));
  if (system_ == nullptr) return;
  system_->SetOutput(this);
  // Sources that were there before this output get their clips loaded now, as later ones do on
  // joining.
  for (const AudioSource* s : system_->sources()) Joined(*s);
}

AudioOutput::~AudioOutput() {
  for (size_t i = 0; i < channels_.size(); ++i) {
    if (channels_[i].source != nullptr) Free(static_cast<int>(i));
  }
  // Another output may have taken the place since; it must not be removed.
  if (system_ != nullptr && system_->output() == this) system_->SetOutput(nullptr);
}

void AudioOutput::Joined(const AudioSource& source) {
  if (!source.clip.name.empty()) ClipFor(source.clip.name);
}

void AudioOutput::Left(const AudioSource& source) {
  if (const int ch = ChannelOf(source); ch >= 0) Free(ch);
}

AudioOutput::Clip* AudioOutput::ClipFor(std::string_view name) {
  if (name.empty()) return nullptr;
  if (auto it = clips_.find(name); it != clips_.end()) return &it->second;
  // The entry is stored before loading, so a missing or unplayable file is not tried again at
  // every play.
  Clip& clip = clips_.emplace(std::string(name), Clip{}).first->second;
  clip.pitched.fill(AudioDevice::kNoSound);
  // A clip without a file was reported when the level data was read; it stays silent.
  if (const auto file = engine_.content().Find("audio", name, ".wav")) {
    std::string error;
    clip.sound = device_.Load(*file, error);
    if (clip.sound == AudioDevice::kNoSound)
      log::Warning("the sound %s cannot be played: %s", file->string().c_str(), error.c_str());
  }
  return &clip;
}

AudioDevice::Sound AudioOutput::SoundFor(const AudioSource& source) {
  Clip* clip = ClipFor(source.clip.name);
  if (clip == nullptr || clip->sound == AudioDevice::kNoSound) return AudioDevice::kNoSound;
  // The sign is dropped: a pitch of -1 sounds like 1.
  const float speed = std::fabs(source.pitch);
  if (!(speed >= kStillPitch)) return clip->sound;  // held still; NaN too
  // Pitch is rounded to whole semitones, which limits the copies per clip. A pitch of 1.5 is about
  // 7.02 semitones, so it plays at step 7, about 1.498 times the speed.
  const int semitones = std::clamp(
      static_cast<int>(std::lround(12.0 * std::log2(static_cast<double>(speed)))), -kPitchRange, kPitchRange);
  if (semitones == 0) return clip->sound;
  // The shift makes the lowest step index 0, since array indices cannot be negative.
  const int step = semitones + kPitchRange;  // 0 ..: a quarter of normal speed up
  AudioDevice::Sound& pitched = clip->pitched[static_cast<size_t>(step)];
  if (pitched == AudioDevice::kNoSound) pitched = device_.Resample(clip->sound, std::exp2(semitones / 12.0));
  return pitched;
}

int AudioOutput::ChannelOf(const AudioSource& source) const {
  for (size_t i = 0; i < channels_.size(); ++i) {
    if (channels_[i].source == &source) return static_cast<int>(i);
  }
  return -1;
}

// Records the play before choosing the sound, so a source whose clip cannot be heard still holds
// its channel and is not started again at every Sync.
void AudioOutput::Start(int channel, const AudioSource& source) {
  Channel& c = channels_[static_cast<size_t>(channel)];
  const bool wasSounding = c.source != nullptr;
  c.source = &source;
  c.plays = source.playCount();
  c.clip = source.clip.name;
  // Play leaves the channel running, and Sync pauses it afterwards if needed.
  c.paused = false;
  const AudioDevice::Sound sound = SoundFor(source);
  if (sound != AudioDevice::kNoSound)
    device_.Play(channel, sound, source.loop);
  else if (wasSounding)
    device_.Halt(channel);
}

// The stored volume is left alone, because the device channel keeps its volume too.
void AudioOutput::Free(int channel) {
  Channel& c = channels_[static_cast<size_t>(channel)];
  device_.Halt(channel);
  c.source = nullptr;
  c.clip.clear();
  c.paused = false;
}

void AudioOutput::Sync() {
  if (system_ == nullptr) return;
  // Finished sources give up their channels first, so that new sounds can use them in the same
  // pass.
  for (size_t i = 0; i < channels_.size(); ++i) {
    if (channels_[i].source != nullptr && !channels_[i].source->isPlaying()) Free(static_cast<int>(i));
  }
  const bool background = engine_.applicationPaused();
  for (const AudioSource* s : system_->sources()) {
    if (!s->isPlaying()) continue;
    int ch = ChannelOf(*s);
    // A source starts when it has no channel, was played again or changed its clip. The play count
    // tells a replay of the same clip from one still running.
    const bool start = ch < 0 || channels_[static_cast<size_t>(ch)].plays != s->playCount() ||
                       channels_[static_cast<size_t>(ch)].clip != s->clip.name;
    if (ch < 0) {
      const auto free = std::find_if(channels_.begin(), channels_.end(),
                                     [](const Channel& c) { return c.source == nullptr; });
      if (free == channels_.end()) {
        // Warned once only, as this could otherwise repeat at every Sync.
        if (!warnedFull_) {
          log::Warning("%s: every one of the %zu sound channels is taken; the sound is not heard",
                       s->gameObject().path().c_str(), channels_.size());
          warnedFull_ = true;
        }
        continue;
      }
      ch = static_cast<int>(free - channels_.begin());
    }
    Channel& c = channels_[static_cast<size_t>(ch)];
    // The volume goes first, so that a sound never starts at the one before it.
    const float own = s->volume >= 0 ? std::min(s->volume, 1.0f) : 0.0f;  // NaN too
    const float volume = own * system_->GroupGain(s->mixerGroup);
    // The comparison is with the volume last sent, so a slow fade adds up until it passes the
    // step. Written as a negation, it also counts a NaN difference as a change.
    if (!(std::fabs(volume - c.volume) <= kVolumeStep)) {
      device_.SetVolume(ch, volume);
      c.volume = volume;
    }
    if (start) Start(ch, *s);
    // A pitch near zero, or NaN, pauses the channel and so keeps its position; the whole game in
    // the background does the same.
    const bool paused = background || !(std::fabs(s->pitch) >= kStillPitch);
    // Start resets the flag, so a sound begun in the background is paused here straight away.
    if (paused != c.paused) {
      paused ? device_.Pause(ch) : device_.Resume(ch);
      c.paused = paused;
    }
  }
}

}  // namespace fennec
