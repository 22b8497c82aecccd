#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace fennec {
namespace {

const bool kRegistered = RegisterSystem<AudioSystem>(SystemOrder::kAudio);

}  // namespace

void AudioSystem::Add(AudioSource& source) {
  sources_.push_back(&source);
  if (output_ != nullptr) output_->Joined(source);
}

void AudioSystem::Remove(AudioSource& source) {
  std::erase(sources_, &source);
  // Before the source can be freed: its memory may hold another source by the next sync.
  if (output_ != nullptr) output_->Left(source);
}

void AudioSystem::RemoveMixer(AudioMixer& mixer) { std::erase(mixers_, &mixer); }

float AudioSystem::GroupGain(std::string_view group) const {
  if (group.empty()) return 1.0f;
  for (const AudioMixer* m : mixers_) {
    if (m->mixer.FindGroup(group) != nullptr) return m->Gain(group);
  }
  return 1.0f;
}

void AudioSystem::AfterUpdate(Engine& engine) {
  // Advancing never enables or disables a source, so the list holds still here.
  const float seconds = engine.time().unscaledDeltaTime;
  for (AudioSource* s : sources_) s->Advance(seconds);
}

void AudioSystem::EndFrame(Engine& /*engine*/) {
  // After the frame's destructions and scene load: what is heard is what the frame
  // ended with.
  if (output_ != nullptr) output_->Sync();
}

}  // namespace fennec
