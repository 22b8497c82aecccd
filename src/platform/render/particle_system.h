#pragma once

#include "platform/scene/component.h"

namespace fennec {

// A particle effect, as state: whether it emits and whether particles are still alive.
// Playing emits for `duration` seconds of game time (again and again while `loop`);
// every particle lives `startLifetime` seconds, so the effect stays alive that long
// after it stops emitting. The window draws it. The state follows the game clock
// directly, so it needs no per-frame work.
//
// "With children" reaches the particle systems of the active descendants as well.
class ParticleSystem : public Component {
 public:
  float duration = 5;  // seconds of one emission cycle
  bool loop = true;
  float startLifetime = 5;  // seconds
  // Plays (this system only) whenever the component is enabled on an active object.
  bool playOnAwake = true;

  // Starts emitting; a system that is already emitting goes on undisturbed.
  void Play(bool withChildren = true);
  // Stops emitting; the particles out there live on.
  void Stop(bool withChildren = true);
  // Removes the particles out there (emission goes on if playing).
  void Clear(bool withChildren = true);
  bool isPlaying() const;
  bool IsAlive(bool withChildren = true) const;
  // Seconds into the current emission cycle; 0 when not emitting.
  float playTime() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  double now() const;
  void PlaySelf();
  void StopSelf();
  void ClearSelf();
  bool AliveSelf() const;

  double startedAt_ = 0;
  double emitUntil_ = 0;   // game time the emission ends (infinite while looping)
  double aliveUntil_ = 0;  // game time the last particle dies
  bool played_ = false;
};

}  // namespace fennec
