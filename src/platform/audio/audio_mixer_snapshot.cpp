/*
 * Lets level data start a mixer transition through a reference and a snapshot name.
 */
#include "platform/audio/audio_mixer_snapshot.h"

#include "platform/audio/audio_mixer.h"
#include "platform/reflection/reflect.h"

namespace fennec {

bool AudioMixerSnapshot::TransitionTo(float seconds) const {
  // The reference is resolved at each call, since the mixer may be gone by then.
  AudioMixer* m = mixer.get();
  return m != nullptr && m->TransitionTo(name, seconds);
}

namespace {

const bool kRegistered = RegisterRecord<AudioMixerSnapshot>("AudioMixerSnapshot", [](auto& t) {
  t.Field("mixer", &AudioMixerSnapshot::mixer);
  t.Field("name", &AudioMixerSnapshot::name);
});

}  // namespace
}  // namespace fennec
