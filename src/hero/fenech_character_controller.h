#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/sequence/sequence.h"

namespace fennec {

class Animator;
class AudioSource;
class FenechStats;
class Renderer;
class Rigidbody2D;

// The hero's movement controller: what the hero's statistics, hit reactions and
// hazards reach today — facing, stun, heavy-hit and slow-down state, the sounds and the
// slow-down itself. Running, jumping, attacking, death and respawn join it here.
class FenechCharacterController : public Component {
 public:
  // The animation and run speed factor of a slow-down.
  static constexpr float kSlowDownRatio = 0.5f;

  float m_MaxSpeed = 10;           // horizontal speed at full input, m/s (level data)
  float initialMaxSpeed = 10;      // start: copied from m_MaxSpeed; the speed to return to
  Ref<Animator> animator;          // start
  Ref<Rigidbody2D> m_rigidbody2D;  // start
  Ref<FenechStats> stats;          // start
  bool m_FacingRight = true;
  bool Stunned = false;          // hit reaction or respawn in progress: no input, no movement
  bool ExtraDamaged = false;     // a heavy-hit reaction is playing
  bool SlowedDown = false;       // a slow-down is in effect
  Ref<Renderer> playerRenderer;  // start: the renderer of the child "PlayerObject"
  // The hero's 2nd to 6th sound sources, found at start.
  Ref<AudioSource> runSound;
  Ref<AudioSource> jumpSound;
  Ref<AudioSource> hurtSound;
  Ref<AudioSource> deathSound;
  Ref<AudioSource> landingSound;

  bool FacingRight() const { return m_FacingRight; }

  // Tints the hero, halves its animation speed and, after `time` seconds of game time,
  // returns everything to normal. A second slow-down runs its own timer; the first to
  // end restores.
  void SlowDown(float time);
  // Animation speed = ratio; m_MaxSpeed = initialMaxSpeed × ratio.
  void DecreaseSpeed(float ratio);

  void Start() override;

 private:
  Sequence ReturnToNormalSpeed(float time);
};

}  // namespace fennec
