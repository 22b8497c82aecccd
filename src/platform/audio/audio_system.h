#pragma once

#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"

namespace fennec {

class AudioMixer;
class AudioOutput;
class AudioSource;

// Moves every enabled audio source on by the frame's real time, in the engine's
// AfterUpdate hook (after the animations), so that played clips end on time. The
// sources' state is all the game sees; an AudioOutput attached by the window makes it
// heard at the end of each frame. Headless there is none, and nothing is opened.
class AudioSystem final : public EngineSystem {
 public:
  void AfterUpdate(Engine& engine) override;
  void EndFrame(Engine& engine) override;

  // Sources join while enabled (OnEnable / OnDisable).
  void Add(AudioSource& source);
  void Remove(AudioSource& source);
  const std::vector<AudioSource*>& sources() const { return sources_; }

  // Mixers lend their groups while enabled.
  void AddMixer(AudioMixer& mixer) { mixers_.push_back(&mixer); }
  void RemoveMixer(AudioMixer& mixer);
  // The gain (0 silent .. 1) of a group in the first enabled mixer that has it; 1 for an
  // empty name or a group no mixer has.
  float GroupGain(std::string_view group) const;

  // What makes the sources heard, or nullptr. It hears sources join and leave, and
  // syncs once a frame; it detaches itself before it goes.
  void SetOutput(AudioOutput* output) { output_ = output; }
  AudioOutput* output() const { return output_; }

 private:
  std::vector<AudioSource*> sources_;
  std::vector<AudioMixer*> mixers_;
  AudioOutput* output_ = nullptr;
};

}  // namespace fennec
