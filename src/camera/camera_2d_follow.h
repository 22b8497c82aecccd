#pragma once

#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

// The follow behaviour on "MainCamera". It frames the screen by its shape when created
// (a squarer screen sees more of the world, so both zoom out), then each frame, after
// everything else has moved, slides the camera toward its target with look-ahead in the
// direction the target runs: horizontally slow, vertically quick. It stands still while
// the game is paused.
//
// The target is reassigned by spring pads, scripted scenes and bosses, and the hero's
// respawn switches the follower off while it moves the camera and the hero itself. Both
// would read as one huge step of the target and swing the look-ahead out, so the
// target's last position is taken afresh whenever the follower is switched on and
// whenever its target changes.
class Camera2DFollow : public Component {
 public:
  // Screens narrower than this (width ÷ height) count as 4:3, the rest as 3:2.
  static constexpr float kScreen4_3Below = 1.5f;
  // What each screen class multiplies the orthographic size by (exactly these).
  static constexpr float kScreen4_3Factor = 1.3333f;
  static constexpr float kScreen3_2Factor = 1.1666f;

  Ref<GameObject> target;             // the followed point, normally the hero's child "ObjectForCamera"
  float dampingX = 1;                 // horizontal smoothing time, seconds
  float dampingY = 0.1f;              // vertical smoothing time, seconds
  float lookAheadFactor = 3;          // how far ahead of a moving target, metres
  float lookAheadReturnSpeed = 0.5f;  // how fast the look-ahead comes back, m/s
  // Horizontal target movement in one frame that counts as moving, metres.
  float lookAheadMoveThreshold = 0.1f;
  float m_OffsetZ = 0;           // start: the camera's depth less the target's
  Vector3 m_LastTargetPosition;  // the target's position in the previous frame
  float m_CurrentVelocityX = 0;  // smoothing state, m/s
  float m_CurrentVelocityY = 0;
  Vector3 m_LookAheadPos;      // the look-ahead now
  bool screenSize4_3 = false;  // when created: the screen counts as 4:3
  bool screenSize3_2 = false;  // when created: the screen counts as 3:2

  // What the screen class multiplies sizes by: 1.3333 on 4:3, 1.1666 on 3:2, 1 before
  // the follower was created.
  float screenFactor() const;

  // Sorts the screen, scales the camera's orthographic size and the child
  // "SimpleParallax" by the factor.
  void Awake() override;
  // Takes the target's position and depth, and leaves the camera's parent for the root.
  void Start() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void TakeTargetPosition();

  Ref<GameObject> followed_;  // the target m_LastTargetPosition belongs to
};

}  // namespace fennec
