#pragma once

#include <string>

#include "platform/math/vector.h"
#include "platform/scene/component.h"

namespace fennec {

// A particle effect, as state: whether it emits and whether particles are still alive.
// Playing emits for `duration` seconds of game time (again and again while `loop`);
// every particle lives `startLifetime` seconds, so the effect stays alive that long
// after it stops emitting. The window draws it. The state follows the game clock
// directly, so it needs no per-frame work.
//
// "With children" reaches the particle systems of the active descendants as well.
//
// The window draws the particles as round dots: `rateOverTime` a second, each flying
// out from the object in its own direction at `startSpeed` and fading as it ages.
class ParticleSystem : public Component {
 public:
  float duration = 5;  // seconds of one emission cycle
  bool loop = true;
  float startLifetime = 5;  // seconds
  // Plays (this system only) whenever the component is enabled on an active object.
  bool playOnAwake = true;
  Color startColor = Color::White();
  float startSize = 0.2f;                    // world units across
  float startSpeed = 1;                      // world units per second
  float rateOverTime = 10;                   // particles per second while emitting
  std::string sortingLayerName = "Default";  // drawn among the renderers like one of them
  int sortingOrder = 0;

  // When the particles out there were emitted, for drawing them: at the steady rate from
  // `start` until `end` (game clock; infinite while looping), none before `clearedAt`.
  // Nothing is out there when `alive` is false.
  struct Emission {
    double start = 0;
    double end = 0;
    double clearedAt = 0;
    bool alive = false;
  };
  Emission emission() const;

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
  double clearedAt_ = 0;   // game time of the last Clear
  bool played_ = false;
};

}  // namespace fennec
