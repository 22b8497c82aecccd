#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_mixer_definition.h"
#include "platform/scene/component.h"

namespace fennec {

// The game's audio mixer: volume parameters in decibels, set directly (the volume
// sliders) or moved together by snapshots over a real-time transition (the music fades
// around scene changes). Audio sources play through a group and take its Gain().
class AudioMixer final : public Component {
 public:
  // At or below this a parameter is silent.
  static constexpr float kSilentDecibels = -80;

  AudioMixerDefinition mixer;

  // Sets a parameter at once; a transition that was moving it leaves it alone from now
  // on. False when the mixer has no such parameter.
  bool SetFloat(std::string_view parameter, float decibels);
  // False (and `decibels` untouched) when there is no such parameter.
  bool GetFloat(std::string_view parameter, float& decibels) const;
  // Moves the parameters the snapshot names from where they are to its values over
  // `seconds` of real time, linearly in decibels (0: at once). Replaces a transition in
  // progress. False when there is no such snapshot.
  bool TransitionTo(std::string_view snapshot, float seconds);
  // The linear gain (0 silent, 1 unchanged) of a group: the product of its parameters'.
  // 1 for a group the mixer does not have.
  float Gain(std::string_view group) const;

  // The snapshot transitioned to last; empty before the first.
  const std::string& snapshot() const { return snapshot_; }
  bool transitioning() const { return transitionLeft_ > 0; }

  void Update() override;
  // An enabled mixer lends its groups to the sources (AudioSystem::GroupGain).
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Makes the live values match `mixer` once it has been set or replaced.
  void Prepare() const;

  mutable std::string preparedFor_;
  mutable std::vector<float> values_;  // decibels, one per parameter
  std::vector<float> from_;
  std::vector<float> to_;
  std::vector<uint8_t> moving_;  // which parameters the transition moves
  float transitionLength_ = 0;   // seconds
  float transitionLeft_ = 0;     // seconds
  int64_t transitionFrame_ = 0;  // the frame it began in does not count
  std::string snapshot_;
};

}  // namespace fennec
