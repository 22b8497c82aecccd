/*
 * Keeps the live decibel values of a mixer's parameters and turns them into gains for groups. The
 * methods that use the values call Prepare first, which loads the starting values when the mixer
 * has changed. SetFloat writes a value directly, while TransitionTo records start and target
 * values that Update then blends frame by frame. While enabled, the component is listed with the
 * AudioSystem.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/reflection/reflect.h"

namespace fennec {
namespace {

// -20 dB gives 0.1 and 0 dB gives 1; the silent limit gives exactly 0 instead of a tiny remainder.
float GainOf(float decibels) {
  return decibels <= AudioMixer::kSilentDecibels ? 0.0f : std::pow(10.0f, decibels / 20.0f);
}

}  // namespace

void AudioMixer::Prepare() const {
  // Live values are reloaded only when the mixer's name or parameter count differs, so volumes set
  // during play survive later calls.
  if (preparedFor_ == mixer.name && values_.size() == mixer.parameters.size()) return;
  preparedFor_ = mixer.name;
  values_.clear();
  for (const auto& p : mixer.parameters) values_.push_back(p.decibels);
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
  Prepare();
  const auto index = mixer.ParameterIndex(parameter);
  if (!index || !std::isfinite(decibels)) return false;
  values_[*index] = decibels;
  // The flags are empty until the first transition, hence the size check.
  if (*index < moving_.size()) moving_[*index] = 0;
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
  Prepare();
  const auto index = mixer.ParameterIndex(parameter);
  if (!index) return false;
  decibels = values_[*index];
  return true;
}

bool AudioMixer::TransitionTo(std::string_view snapshot, float seconds) {
  Prepare();
  const AudioMixerDefinition::Snapshot* s = mixer.FindSnapshot(snapshot);
  if (s == nullptr) {
    log::Warning("%s: the mixer '%s' has no snapshot '%.*s'", gameObject().path().c_str(), mixer.name.c_str(),
                 static_cast<int>(snapshot.size()), snapshot.data());
    return false;
  }
  snapshot_ = s->name;
  from_ = values_;
  to_ = values_;
  // Clearing the flags stops parameters that only the earlier transition moved; they stay at the
  // value they had reached.
  moving_.assign(values_.size(), 0);
  for (const auto& [index, decibels] : s->values) {
    to_[index] = decibels;
    moving_[index] = 1;
  }
  // Negative, infinite and NaN times all become 0, an immediate change.
  transitionLength_ = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
  transitionLeft_ = transitionLength_;
  transitionFrame_ = time().frameCount;
  // Update does nothing when no time is left, so an immediate change is written here; this also
  // keeps a zero length out of its division.
  if (transitionLength_ == 0) {
    for (size_t i = 0; i < values_.size(); ++i) {
      if (moving_[i] != 0) values_[i] = to_[i];
    }
  }
  return true;
}

float AudioMixer::Gain(std::string_view group) const {
  Prepare();
  const AudioMixerDefinition::Group* g = mixer.FindGroup(group);
  if (g == nullptr) return 1.0f;
  float gain = 1.0f;
  for (size_t index : g->parameters) gain *= GainOf(values_[index]);
  return gain;
}

void AudioMixer::Update() {
  if (transitionLeft_ <= 0 || time().frameCount <= transitionFrame_) return;
  Prepare();
  if (moving_.size() != values_.size()) {  // the mixer was replaced meanwhile
    transitionLeft_ = 0;
    return;
  }
  transitionLeft_ = std::max(0.0f, transitionLeft_ - time().unscaledDeltaTime);
  // With 0.5 of 2 seconds left, t is 0.75, and a fade from 0 to -80 dB stands at -60.
  const float t = 1.0f - transitionLeft_ / transitionLength_;
  for (size_t i = 0; i < values_.size(); ++i) {
    // The last step takes the target itself, free of rounding error.
    if (moving_[i] != 0) values_[i] = transitionLeft_ > 0 ? from_[i] + (to_[i] - from_[i]) * t : to_[i];
  }
}

void AudioMixer::OnEnable() {
  if (auto* s = engine().system<AudioSystem>()) s->AddMixer(*this);
}

void AudioMixer::OnDisable() {
  if (auto* s = engine().system<AudioSystem>()) s->RemoveMixer(*this);
}

namespace {

const bool kRegistered = RegisterComponent<AudioMixer>("AudioMixer", [](auto& t) {
  using M = AudioMixer;
  t.Field("mixer", &M::mixer);
  t.Property("snapshot", [](const M& m) { return m.snapshot(); });
  t.Property("transitioning", &M::transitioning);
  // For level data and tools: the snapshot at once.
  t.Operation("TransitionTo", [](M& m, const std::string& snapshot) { m.TransitionTo(snapshot, 0); });
});

}  // namespace
}  // namespace fennec
