#pragma once

#include <string>

#include "platform/scene/object.h"

namespace fennec {

class AudioMixer;

// A snapshot of an audio mixer as level data names it:
//   "volumeDown": { "mixer": "StartOptions:AudioMixer", "name": "VolumeDown" }
struct AudioMixerSnapshot {
  Ref<AudioMixer> mixer;
  std::string name;

  // The mixer moves to this snapshot over `seconds` of real time; false when the mixer
  // is gone or has no such snapshot.
  bool TransitionTo(float seconds) const;
};

}  // namespace fennec
