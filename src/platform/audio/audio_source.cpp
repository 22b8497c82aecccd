/*
 * Keeps the clock of a sound source, while the AudioSystem it joins and leaves drives that clock.
 * Enabling joins and may start the clip, Advance then moves the position on, and the clip's end or
 * disabling resets it. No sound is made here: others read the state.
 */
#include "platform/audio/audio_source.h"

#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/reflection/reflect.h"

namespace fennec {

void AudioSource::OnEnable() {
  if (auto* s = engine().system<AudioSystem>()) s->Add(*this);
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (auto* s = engine().system<AudioSystem>()) s->Remove(*this);
}

void AudioSource::Play() {
  position_ = 0;
  playing_ = clip.length > 0 && isActiveAndEnabled();
  if (playing_) ++plays_;
}

void AudioSource::Stop() {
  playing_ = false;
  position_ = 0;
}

void AudioSource::Advance(float realSeconds) {
  if (!playing_) return;
  // A negative pitch runs the clock forward too, and 0 holds it still.
  position_ += static_cast<double>(realSeconds) * std::fabs(pitch);
  if (position_ < clip.length) return;
  // A loop keeps the overshoot: 2.25 s into a 2 s clip goes on from 0.25.
  if (loop)
    position_ = std::fmod(position_, static_cast<double>(clip.length));
  else
    Stop();
}

namespace {

const bool kRegistered = RegisterComponent<AudioSource>("AudioSource", [](auto& t) {
  t.Field("clip", &AudioSource::clip);
  t.Field("volume", &AudioSource::volume);
  t.Field("pitch", &AudioSource::pitch);
  t.Field("loop", &AudioSource::loop);
  t.Field("playOnAwake", &AudioSource::playOnAwake);
  t.Field("mixerGroup", &AudioSource::mixerGroup);
  t.Property("isPlaying", &AudioSource::isPlaying);
  t.Property("playTime", &AudioSource::playTime);
  t.Operation("Play", &AudioSource::Play);
  t.Operation("Stop", &AudioSource::Stop);
});

}  // namespace
}  // namespace fennec
