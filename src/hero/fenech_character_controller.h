#pragma once

#include <array>
#include <functional>

#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/sequence/sequence.h"
#include "story/cover_type.h"

namespace fennec {

class Animator;
class AudioSource;
class Camera2DFollow;
class Canvas;
class Collider2D;
class FenechStats;
class GroundChecker;
class Input;
class Renderer;
class Rigidbody2D;
class VirtualInput;

// The hero's movement controller. It reads the player's input each frame and moves the
// hero in the physics steps: runs and turns it, jumps and double-jumps, crouches, sees
// what it can push, starts sword attacks and the block, slows it when a hazard asks,
// freezes it for scripted moments, and runs the deaths and respawns of both modes.
//
// Forces act for one physics step on the body's mass (docs/physics.md): a jump of 400
// on the hero's 1 kg adds 8 m/s, less the step's gravity.
class FenechCharacterController : public Component {
 public:
  // The animation and run speed factor of a slow-down.
  static constexpr float kSlowDownRatio = 0.5f;
  // The upward force of a double jump, after the fall speed is cancelled.
  static constexpr float kDoubleJumpForce = 700;
  // The run speed while attacking on the ground, m/s.
  static constexpr float kAttackingSpeed = 3;
  // A vertical speed beyond this (m/s, up or down) shows the falling pose.
  static constexpr float kFallingPoseSpeed = 5;
  // After a ground jump the hero counts as jumping until it stands again at least this
  // long after the take-off, so that the ground still under its feet in the first steps
  // does not end the jump.
  static constexpr float kJumpSettleTime = 0.3f;
  // The depth a respawn puts the hero at, and how far above the checkpoint.
  static constexpr float kRespawnDepth = -2.56f;
  static constexpr float kRespawnHeight = 1;
  // The boss level keeps its health bar through a respawn.
  static constexpr int kBossBarLevel = 7;
  static constexpr float pushRadius = 0.3f;  // metres around pushCheck

  float m_MaxSpeed = 10;        // horizontal speed at full input, m/s (level data)
  float initialMaxSpeed = 10;   // start: copied from m_MaxSpeed; the speed to return to
  float m_JumpForce = 400;      // the upward force of a ground jump (level data)
  float m_CrouchSpeed = 0.36f;  // the input factor while crouching
  bool m_AirControl = false;    // input steers the hero in the air (level data)
  // Where a respawn puts the hero (one above it). Checkpoints set it; until one does it
  // is where the hero started.
  Ref<GameObject> checkPoint;
  Ref<GameObject> SecretCheckPoint;    // the preferred respawn point, once one is reached
  Ref<GameObject> pushCheck;           // start: the child "PushCheck", the centre of the push test
  float ComboPoints = 0;               // 0 and 1 in turn, one per new sword attack
  bool canPush = false;                // a pushable object is in front of the hero
  bool isGrounded = false;             // the ground checker's, each frame
  Ref<Animator> animator;              // start
  Ref<Rigidbody2D> m_rigidbody2D;      // start
  Ref<Camera2DFollow> cameraFollow;    // start: on "MainCamera"
  Ref<GameObject> weaponTrigger;       // start: the child "WeaponTrigger", the sword's reach
  Ref<FenechStats> stats;              // start
  Ref<GameObject> weapon;              // start: the child "sword", at scale 0 while hidden
  bool payedRespawn = false;           // the next respawn prefers SecretCheckPoint
  Ref<GameObject> DoubleJumpParticle;  // start: the child "DoubleJump", the jump dust
  Ref<GameObject> AdventureManager;    // there only in adventure levels (level data)
  bool candoublejump = false;          // a second jump is left
  bool canfly = false;                 // the hero left the ground by jumping
  bool attacking = false;              // an attack animation runs
  bool blocking = false;               // the block key is held
  bool isAlive = true;                 // health above 0
  bool m_FacingRight = true;
  bool m_Jump = false;               // a jump request is pending
  bool isJumping = false;            // a ground jump is in progress
  bool m_freezed = false;            // input and horizontal movement are blocked (see Freezed)
  bool crouch = false;               // the crouch key is held
  float moveHorizontally = 0;        // the run input, -1..1
  bool Stunned = false;              // hit reaction or respawn in progress: no input, no movement
  bool ExtraDamaged = false;         // a heavy-hit reaction is playing
  bool SlowedDown = false;           // a slow-down is in effect
  Ref<GroundChecker> groundChecker;  // start: among the children
  Ref<Canvas> bossHealthCanvas;      // start: "UI/EnemyHealthBar", when there is one
  Ref<Renderer> playerRenderer;      // start: the renderer of the child "PlayerObject"
  // The hero's 2nd to 6th sound sources, found at start.
  Ref<AudioSource> runSound;
  Ref<AudioSource> jumpSound;
  Ref<AudioSource> hurtSound;
  Ref<AudioSource> deathSound;
  Ref<AudioSource> landingSound;
  // Sword effects, mirrored on turning; particle effects of death and respawn. Start:
  // the children of these names.
  Ref<GameObject> SwordLighting;
  Ref<GameObject> slash;
  Ref<GameObject> slash2;
  Ref<GameObject> slash3;
  Ref<GameObject> KrestSlash;
  Ref<GameObject> LineSlash;
  Ref<GameObject> DeathEffect;
  Ref<GameObject> RespawnEffect;
  Ref<GameObject> mainCamera;  // start: "MainCamera"
  float jumpingTime = 0;       // seconds since the last ground jump

  bool FacingRight() const { return m_FacingRight; }
  bool Freezed() const { return m_freezed; }
  // Frozen: the run sound stops and the body keeps its x (it may still fall); thawed:
  // only its rotation stays held.
  void SetFreezed(bool freezed);

  // One physics step of running: `move` is the input -1..1. See the speed rule in the
  // source: attacking on the ground runs at kAttackingSpeed.
  void Move(float move, bool crouch);
  void StopMoving();
  // A jump from the ground, with the force of a spring pad under the hero if there is one.
  void Jump();
  // Drops the hero through what it stands on while down is held: its own shape goes off
  // until it has left what it stood on.
  void SwipeDown();
  // After the story death state: a respawn at a checkpoint while lives remain, else the
  // death panel.
  void Respawn();
  void AdventureRespawn();
  // The respawn itself; the death panel's paid respawn starts it too.
  void StartDeathCorutine();
  // Tints the hero, halves its animation speed and, after `time` seconds of game time,
  // returns everything to normal. A second slow-down runs its own timer; the first to
  // end restores.
  void SlowDown(float time);
  // Animation speed = ratio; m_MaxSpeed = initialMaxSpeed × ratio.
  void DecreaseSpeed(float ratio);

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  static constexpr int kMaxDroppedThrough = 4;

  void Flip();
  void TurnRight();
  void TurnLeft();
  Sequence AdventureDeath();
  void ShowDeadPanel();
  void ShowTryAgainPanel();
  void HideBossHealthBar();
  Sequence ReturnToNormalSpeed(float time);
  Sequence DeathRespawn1();
  Sequence DeathRespawn2();

  // Frame steps.
  void ReadAttack();
  void ReadJump();
  // Physics steps.
  void TestPush();
  // The hero's own shape comes back once it is out of what it dropped through.
  void EndDropThrough();

  float Health() const;
  bool Paused() const;
  // A level is being played; a scene run without the menus counts as one.
  bool InLevel() const;
  bool AttackButtonInteractive() const;
  // The secret checkpoint for a respawn that prefers it, once one was reached; else the
  // last checkpoint. Neither is written, so a later checkpoint is never shadowed.
  GameObject* RespawnTarget() const;
  void Cover(CoverType type, float toAlpha, float seconds, std::function<void()> then);
  void SetScale(GameObject* object, Vector3 scale);
  void StopRunSound();
  void PlayJumpSound();
  void PlayParticles(GameObject* object);

  const VirtualInput* input_ = nullptr;
  const Input* keys_ = nullptr;
  Ref<Collider2D> bodyShape_;  // the hero's own collision shape
  bool droppingThrough_ = false;
  std::array<Ref<GameObject>, kMaxDroppedThrough> droppedThrough_{};
  std::array<Collider2D*, 16> found_{};
};

}  // namespace fennec
