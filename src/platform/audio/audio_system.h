#pragma once

#include <vector>

#include "platform/core/engine_system.h"

namespace fennec {

class AudioSource;

// Moves every enabled audio source on by the frame's real time, in the engine's
// AfterUpdate hook (after the animations), so that played clips end on time.
class AudioSystem final : public EngineSystem {
 public:
  void AfterUpdate(Engine& engine) override;

  // Sources join while enabled (OnEnable / OnDisable).
  void Add(AudioSource& source) { sources_.push_back(&source); }
  void Remove(AudioSource& source);

 private:
  std::vector<AudioSource*> sources_;
};

}  // namespace fennec
