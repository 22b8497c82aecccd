#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace fennec {
namespace {

const bool kRegistered = RegisterSystem<AudioSystem>(SystemOrder::kAudio);

}  // namespace

void AudioSystem::Remove(AudioSource& source) { std::erase(sources_, &source); }

void AudioSystem::AfterUpdate(Engine& engine) {
  // Advancing never enables or disables a source, so the list holds still here.
  const float seconds = engine.time().unscaledDeltaTime;
  for (AudioSource* s : sources_) s->Advance(seconds);
}

}  // namespace fennec
