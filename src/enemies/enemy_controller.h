#pragma once

#include <array>
#include <vector>

#include "platform/math/vector.h"
#include "platform/reflection/value_type.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/sequence/sequence.h"

namespace fennec {

class Animator;
class Camera;
class Canvas;
class Collider2D;
class EnemyStats;
class FenechCharacterController;
class GroundChecker;
class ParticleSystem;
class PhysicsWorld;
class Rigidbody2D;

// The behaviour of every walking, flying and standing enemy: it patrols between its start
// and `endingPositionX` with a pause of 3 or 4 s at each end, turns at walls, looks for
// the hero in one of three ways (a ray ahead, boxes on both sides, a circle above a
// flyer), runs at it, stops in front of it, jumps in its jump zones, stands while
// stunned, freezes while the hero is frozen, and forgets the hero after its timer. It
// also runs the enemy's death, respawn and return to its start.
//
// The turn is a rotation of the enemy's own object, (0, 105, -8) facing right and
// (0, 255, 8) facing left. Both lay the object's x axis at about -0.26 on the screen,
// so what lies on the object itself does not mirror by turning: its solid shapes are
// circles (they keep their size under any turn) whose x offsets Flip negates, and
// "EnemyDamageEffect" is mirrored by hand too. Pictures, the health bar and the attack
// zones lie under a child turned (0, -90, 0), whose x axis then points the way the
// enemy faces (docs/physics.md, "Mirrored rigs").
class EnemyController : public Component {
 public:
  static constexpr float kRightYaw = 105;  // the turn about y facing right, degrees
  static constexpr float kLeftYaw = 255;
  static constexpr float kRightTilt = -8;  // the lean about z facing right, degrees
  static constexpr float kLeftTilt = 8;
  static constexpr float kWallCheckHeight = 0.7f;  // of the enemy's height
  static constexpr float kUnwatchedStrip = 0.9f;   // of the enemy's width, between the sight boxes
  static constexpr float kCircleSightRise = 1.5f;  // metres above the enemy's position
  static constexpr float kPatrolAreaMargin = 0.5f;
  static constexpr float kBlinkStep = 0.1f;  // seconds between the death blink's changes
  static constexpr int kMaxFound = 16;

  bool canPatrol = true;  // may patrol; set once a non-boss enemy has noticed the hero
  bool dontRotate = false;
  bool boss = false;
  bool goesToLeftFirst = false;  // start: the patrol end lies left of the start
  float speed = 3;               // m/s; 0 during an idle pause
  float idleTime = 0;            // seconds of the current idle pause
  float idleTimer = 0;           // kept for level data
  bool goingToTheRight = true;   // facing and walking direction
  Vector3 AddCoord;              // offset of a shot's spawn point
  float endingPositionX = 5;     // the other end of the patrol, world x
  Ref<GameObject> EnemyObject;   // start: the descendant "EnemyObject" (renderer, sound)
  Ref<GameObject> MinionParticle1;
  Ref<GameObject> MinionParticle2;
  bool jumpingEnabled = false;
  float jumpForce = 400;  // upward force of a jump (docs/physics.md: over one step)
  std::vector<Ref<GameObject>> jumpBoxes;
  bool canSeeForward = false;
  bool canSeeBackAndFront = false;
  float landEnemySightDistance = 12;  // metres
  float enemySightHeight = 3;         // sight box height, times the enemy's height
  bool flyingEnemyVision = false;
  float flyingEnemySightRadius = 4.5f;  // metres
  float flyingEnemyAttackRange = 2;     // metres across at which a flyer dives
  bool performingAirAttack = false;
  LayerMask followMask;  // the hero's layers
  LayerMask whatIsWall;
  bool hittingLeftWall = false;
  bool hittingRightWall = false;
  bool hittingThePlayer = false;
  float wallCheckedWidth = 0.25f;  // metres
  Vector3 startPosition;           // start: the respawn point
  bool forgetTimerEnabled = false;
  float forgetTime = 0;  // seconds without the hero before patrolling again
  Ref<Animator> animator;
  Ref<EnemyStats> stats;
  Ref<Rigidbody2D> enemyRB;
  Vector2 enemySize;  // metres: width and height of the solid shapes on the own object
  bool doNotRespawn = false;
  float RespawnTime = 0;       // seconds from the end of the death animation
  Ref<GameObject> cameraCont;  // kept for level data
  Ref<Canvas> bossHealthCanvas;
  bool Stunned = false;   // a hit's stun: no movement
  bool Idleness = false;  // a long stun or a waking minion: no movement, no melee
  Ref<GroundChecker> groundChecker;
  Ref<FenechCharacterController> playerController;
  Ref<ParticleSystem> EnemyParticle;
  bool TargetDetected = false;     // the hero was seen in this physics step
  bool FreezeWhileAttack = false;  // an attack state that forbids running is on
  bool IsShootingState = false;

  bool Freezed() const { return m_freezed; }
  // Frozen: x position and rotation held (constraints 5); thawed: the constraints the
  // body had at start.
  void SetFreezed(bool freezed);
  bool isAlive() const;
  bool patrollingNow() const { return patrolling; }
  float counterNow() const { return counter; }

  void CalculateEnemySize();
  // Turns the enemy and mirrors what the turn does not: the health bar (so it reads the
  // right way), the damage effect, the x offsets of the shapes on the own object, the
  // minion particles. Nothing when dontRotate.
  void Flip();
  void PatrollingRight();
  void PatrollingLeft();
  void ResetSpeed();

  // The end of the death animation: the kill is counted, the loot dropped, the enemy
  // blinks out and, unless it is a boss or stays dead, respawns RespawnTime later.
  void DieAndRespawn();
  // Back at the start, whole, blocks restored, moving again. Stops a death blink and a
  // pending respawn first, so a respawn from elsewhere is the only one.
  void Respawn();
  // Puts a living ordinary enemy that is off screen and outside its patrol area back at
  // its start.
  void TryToMoveToInitialPosition();
  // Turns toward the given side when facing the other way.
  void Face(bool right);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(Collider2D& other) override;

 private:
  void Mirror();
  void CheckInFront();
  void RayCheck();
  // `circleFound`: the circle check already saw the hero this step.
  void BoxCheck(bool circleFound);
  bool CircleCheck();
  void SeeingReaction();
  void NoticedTarget();
  // `always`: run the arithmetic even when the enemy may not patrol.
  void ForgetCountdown(bool always);
  bool HeroAlive() const;
  bool Grounded() const;
  // The side the hero was seen on: run at it, or stand when in front of it.
  void RunToward(bool right, bool standStill);
  Vector2 Centre() const;
  Sequence IdlePause();
  Sequence Dying();
  Sequence DeathBlink(Vector3 scale);

  bool patrolling = false;
  float startingPositionX = 0;
  float distance = 0;
  float originalStartingPositionX = 0;
  Vector3 origScale{1, 1, 1};
  Ref<GameObject> origParent;
  float counter = 0;
  float waitSpeed = 0;
  bool m_freezed = false;
  int startConstraints_ = 0;
  bool isInitialized = false;
  PhysicsWorld* physics_ = nullptr;  // start: the engine's, which outlives every component
  Ref<Camera> camera_;
  SequenceHandle dying_;
  SequenceHandle blink_;
  std::array<Collider2D*, kMaxFound> found_{};
};

}  // namespace fennec
