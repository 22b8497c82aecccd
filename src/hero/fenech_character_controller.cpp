/*
 * Drives the hero from input to physics and through death and respawn. Update reads the ground
 * state and the input, feeds the animator and starts jumps and attacks; FixedUpdate turns the
 * stored axis and crouch into velocity. m_freezed and Stunned hold back both halves. At zero
 * health Update either sets the Dead trigger, after which ToCheckPoint calls Respawn, or calls
 * AdventureRespawn when an AdventureManager is set. From there sequences wait, cover the screen
 * and end in a respawn or a panel.
 */
#include "hero/fenech_character_controller.h"

#include <cmath>
#include <vector>

#include "camera/camera_2d_follow.h"
#include "hero/fenech_stats.h"
#include "hero/ground_checker.h"
#include "hero/jumper.h"
#include "hero/mobile_control_rig.h"
#include "mechanisms/destoyed_object.h"
#include "menus/menu_panels.h"
#include "menus/pause.h"
#include "menus/start_options.h"
#include "persistence/save_game_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/reflection/reflect.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "shared/find_in_children.h"
#include "story/cover_image.h"

namespace fennec {
namespace {

// The tints of a slow-down (0, 185, 255) and of the normal look (108, 91, 68).
constexpr Color kSlowedEmission{0, 0.7254902f, 1, 0};
constexpr Color kNormalEmission{0.4235294f, 0.3568628f, 0.2666667f, 0};

// The vertical axis stays free, so a hero held in place in the air still falls to the ground.
constexpr int kHeldInPlace =
    RigidbodyConstraints2D::kFreezePositionX | RigidbodyConstraints2D::kFreezeRotation;

// The animator may be missing; these two helpers let the callers leave out the check.
void SetBool(Animator* a, std::string_view name, bool value) {
  if (a != nullptr) a->SetBool(name, value);
}

void SetFloat(Animator* a, std::string_view name, float value) {
  if (a != nullptr) a->SetFloat(name, value);
}

// Moving platforms carry an "ActivePlatforms" component: they take the hero along, so it
// keeps their speed when it jumps and is drawn without interpolation.
bool IsMovingPlatform(const GameObject* ground) {
  // Looked up by name on the first call and kept. If no such type is registered, no ground counts
  // as a moving platform.
  static const TypeInfo* const kMovingPlatform = registry::FindType("ActivePlatforms");
  return ground != nullptr && kMovingPlatform != nullptr && ground->GetComponent(*kMovingPlatform) != nullptr;
}

}  // namespace

void FenechCharacterController::Start() {
  GameObject& hero = gameObject();
  if (GameObject* body = FindInChildren(&hero, "PlayerObject"))
    playerRenderer = body->GetComponent<Renderer>();
  // A child that is not found leaves its reference empty, and the code that uses it skips that
  // effect.
  SwordLighting = FindInChildren(&hero, "SwordLighting");
  slash = FindInChildren(&hero, "slash");
  slash2 = FindInChildren(&hero, "slash2");
  slash3 = FindInChildren(&hero, "slash3");
  KrestSlash = FindInChildren(&hero, "KrestSlash");
  LineSlash = FindInChildren(&hero, "LineSlash");
  DeathEffect = FindInChildren(&hero, "DeathEffect");
  RespawnEffect = FindInChildren(&hero, "RespawnEffect");
  std::vector<AudioSource*> sources;
  hero.GetComponents(sources);
  // Sounds are told apart by their order on the hero, and the first source is skipped. With three
  // sources, runSound gets the second and jumpSound the third, while the other slots keep what
  // they had.
  Ref<AudioSource>* slots[] = {&runSound, &jumpSound, &hurtSound, &deathSound, &landingSound};
  for (size_t i = 0; i < 5; ++i) {
    if (i + 1 < sources.size()) *slots[i] = sources[i + 1];
  }
  groundChecker = hero.GetComponentInChildren<GroundChecker>(true);
  pushCheck = FindInChildren(&hero, "PushCheck");
  animator = GetComponent<Animator>();
  m_rigidbody2D = GetComponent<Rigidbody2D>();
  stats = GetComponent<FenechStats>();
  mainCamera = engine().Find("MainCamera");
  if (GameObject* camera = mainCamera.get()) cameraFollow = camera->GetComponent<Camera2DFollow>();
  weapon = FindInChildren(&hero, "sword");
  weaponTrigger = FindInChildren(&hero, "WeaponTrigger");
  DoubleJumpParticle = FindInChildren(&hero, "DoubleJump");
  if (GameObject* bar = engine().Find("UI/EnemyHealthBar")) bossHealthCanvas = bar->GetComponent<Canvas>();
  // Slow-downs and the return to normal speed are worked out from this copy, which leaves
  // m_MaxSpeed free to be overwritten.
  initialMaxSpeed = m_MaxSpeed;
  isAlive = true;
  SetScale(weapon.get(), {0, 0, 0});

  std::vector<Collider2D*> shapes;
  hero.GetComponentsInChildren(shapes, true);
  for (Collider2D* shape : shapes) {
    // The solid shape on the hero's own body, not a trigger or a shape of another body. SwipeDown
    // disables it to fall through a platform.
    if (!shape->isTrigger && shape->attachedRigidbody() == m_rigidbody2D.get()) {
      bodyShape_ = shape;
      break;
    }
  }
  // A death before any checkpoint takes the hero back to where it began.
  if (checkPoint == nullptr) {
    GameObject& start = engine().CreateObject(hero.name() + " start");
    // DeathRespawn2 puts the hero kRespawnHeight above its target, so the marker lies that much
    // below the start and the two cancel out.
    start.transform().SetPosition(transform().position() - Vector3{0, kRespawnHeight, 0});
    checkPoint = &start;
  }
  input_ = engine().system<VirtualInput>();
  keys_ = engine().system<Input>();
}

// ---- each frame ----

void FenechCharacterController::Update() {
  GroundChecker* checker = groundChecker.get();
  Rigidbody2D* body = m_rigidbody2D.get();
  Animator* a = animator.get();

  // Interpolation comes back once the hero stands on ordinary ground; in the air or on a moving
  // platform it is left as it is.
  if (checker != nullptr && checker->isGrounded && body != nullptr && !body->interpolation &&
      !IsMovingPlatform(checker->currentGround.get()))
    body->interpolation = true;

  if (input_ != nullptr && input_->VirtualButtonDown("Cancel") && InLevel()) StopRunSound();

  // Taken anew from the checker each frame, so the false that Jump writes may last only until the
  // next Update. While the checker still touches the ground after take-off, isJumping tells a
  // fresh jump from standing.
  isGrounded = checker != nullptr && checker->isGrounded;
  // Standing again after a jump uses up the double jump it gave, so walking off a ledge
  // later gives no air jump.
  if (isGrounded && !isJumping && candoublejump) {
    candoublejump = false;
    SetBool(a, "candoublejump", false);
  }
  SetBool(a, "Ground", isGrounded);
  SetBool(a, "CanPush", canPush);
  const float vSpeed = body != nullptr ? body->velocity.y : 0;
  SetFloat(a, "vSpeed", vSpeed);
  isAlive = Health() > 0;
  SetBool(a, "Alive", isAlive);

  // Runs on each Update at zero health until ToCheckPoint or AdventureRespawn disables this
  // component.
  if (!isAlive) {
    // Overrides the Ground value set above, so a killed hero counts as standing even in the air.
    if (FenechStats* s = stats.get(); s != nullptr && s->killed) SetBool(a, "Ground", true);
    if (AdventureManager == nullptr) {
      if (a != nullptr) a->SetTrigger("Dead");
    } else {
      AdventureRespawn();
    }
    if (AudioSource* sound = deathSound.get()) sound->Play();
    if (body != nullptr) body->constraints = kHeldInPlace;
  }

  // Climbing roots moves the hero as fast as a fall; it keeps its climbing pose.
  if (a != nullptr && !a->GetBool("Ground") && !m_Jump && !attacking && !isJumping && !ExtraDamaged &&
      std::abs(vSpeed) > kFallingPoseSpeed && !a->GetBool("Climb"))
    a->Play("JumpIdle");

  // A dead hero takes no more input: a jump pressed in the frame it died would otherwise
  // still push the body it gets back at the respawn.
  if (!m_freezed && !Stunned && !Paused() && isAlive) {
    ReadAttack();
    if (keys_ != nullptr && keys_->GetKeyDown(KeyCode::Q)) {
      SetBool(a, "Block", true);
      blocking = true;
    } else if (keys_ != nullptr && keys_->GetKeyUp(KeyCode::Q)) {
      SetBool(a, "Block", false);
      blocking = false;
    }
    ReadJump();
  }

  // Counts from the reset in Jump; FixedUpdate compares it with kJumpSettleTime.
  if (isJumping) jumpingTime += time().deltaTime;
  // Crouch and axis are stored for Move, because physics steps may run several times or not at all
  // between two frames.
  crouch = keys_ != nullptr && keys_->GetKey(KeyCode::LeftControl);
  moveHorizontally = input_ != nullptr ? input_->GetAxis("Horizontal") : 0;
}

// Reads the button as held, not as pressed, so holding it asks for the next attack as soon as the
// last one has ended.
void FenechCharacterController::ReadAttack() {
  if (!AttackButtonInteractive() || input_ == nullptr || !input_->GetButton("Attack")) return;
  Animator* a = animator.get();
  SetBool(a, "Attack1", true);
  if (a != nullptr) a->ResetTrigger("Jump");
  SetScale(weapon.get(), {1, 1, 1});
  // No flip while an attack runs: holding the button through it leaves ComboPoints alone.
  if (!attacking) {
    ComboPoints = ComboPoints == 0 ? 1 : 0;
    SetFloat(a, "ComboPoints", ComboPoints);
  }
}

void FenechCharacterController::ReadJump() {
  if (input_ == nullptr) return;
  // A press stays pending until it is used or let go: held from the air it jumps on
  // landing.
  if (!m_Jump || candoublejump) m_Jump = input_->GetButtonDown("Jump");
  // Letting go only drops a press still waiting; a jump already under way keeps its force.
  if (input_->GetButtonUp("Jump")) {
    m_Jump = false;
    return;
  }
  // From here a press has three outcomes: on the ground it jumps and grants a double jump, in the
  // air it spends that double jump, and in the air without one it stays in m_Jump for the landing.
  if (!m_Jump) return;
  Animator* a = animator.get();
  if (isGrounded) {
    PlayParticles(DoubleJumpParticle.get());
    // Survives the next frames because Jump sets isJumping; Update takes it away once the hero
    // stands with the jump over.
    candoublejump = true;
    if (a != nullptr) a->Play("jump2");
    Jump();
    PlayJumpSound();
    return;
  }
  if (candoublejump) {
    if (Rigidbody2D* body = m_rigidbody2D.get()) {
      // The vertical speed is cleared first, so the double jump lifts the hero equally whether it
      // was rising or falling.
      body->velocity = {body->velocity.x, 0};
      body->AddForce({0, kDoubleJumpForce});
    }
    PlayParticles(DoubleJumpParticle.get());
    PlayJumpSound();
    if (a != nullptr) {
      a->Play("DoubleJump");
      a->SetBool("candoublejump", true);
      a->SetTrigger("MakeDoubleJump");
    }
    m_Jump = false;
  }
  candoublejump = false;
  SetBool(a, "candoublejump", false);
}

// ---- each physics step ----

void FenechCharacterController::FixedUpdate() {
  TestPush();
  EndDropThrough();
  // The checker may still report ground just after take-off; without the minimum time the jump
  // would end before the hero has left the floor.
  if (isJumping && isGrounded && jumpingTime > kJumpSettleTime) isJumping = false;
  Move(moveHorizontally, crouch);
}

// Sets canPush when the first pushable object within pushRadius lies on the side the hero faces.
// With the check at x 5 and a stone at x 5.4, that is true facing right and false facing left.
void FenechCharacterController::TestPush() {
  canPush = false;
  GameObject* at = pushCheck.get();
  auto* physics = engine().system<PhysicsWorld>();
  if (at == nullptr || physics == nullptr) return;
  const Vector2 centre = at->transform().position().xy();
  // found_ is a buffer shared with EndDropThrough; only its first n entries belong to this query.
  const int n = physics->OverlapCircleAll(centre, pushRadius, {}, found_);
  for (int i = 0; i < n; ++i) {
    const GameObject& o = found_[static_cast<size_t>(i)]->gameObject();
    bool pushable = o.CompareTag("ButtonStone");
    if (!pushable && o.CompareTag("Destroyable")) {
      const auto* barrel = o.GetComponent<DestoyedObject>();
      pushable = barrel != nullptr && barrel->oilBarrel;
    }
    if (!pushable) continue;
    const float x = o.transform().position().x;
    canPush = m_FacingRight ? x > centre.x : x < centre.x;
    // The first pushable object decides, even when another one lies on the other side.
    return;
  }
}

// Turns the axis value into horizontal speed, then settles the speed limit for the next step, the
// run sound and the facing.
void FenechCharacterController::Move(float move, bool crouching) {
  if ((!isGrounded && !m_AirControl) || Health() <= 0) return;
  if (crouching) move *= m_CrouchSpeed;
  bool moves = true;
  if (!isGrounded) {
    StopRunSound();
  } else if (blocking || m_freezed) {
    // A stunned hero keeps its velocity, so whatever set it moving carries on.
    if (!Stunned) StopMoving();
    // Blocking stops the walk but not the turn at the end, which still follows the axis; a freeze
    // or a stun returns before it.
    moves = false;
  }
  if (moves && !Stunned) {
    SetFloat(animator.get(), "Speed", std::abs(move));
    // Sets the horizontal speed outright and keeps the vertical one for gravity and jumps. With
    // m_MaxSpeed 8 and m_CrouchSpeed 0.5, crouching fully left gives -1 * 0.5 * 8 = -4.
    if (Rigidbody2D* body = m_rigidbody2D.get()) body->velocity = {move * m_MaxSpeed, body->velocity.y};
  }
  // The speed rule: attacking on the ground slows the run (from the next step on), and
  // any other step brings back the normal speed, which also ends a slow-down's half speed.
  if (!attacking) {
    m_MaxSpeed = initialMaxSpeed;
  } else if (isGrounded && !Stunned) {
    m_MaxSpeed = kAttackingSpeed;
    StopRunSound();
  }
  if (m_freezed || Stunned) {
    StopRunSound();
    return;
  }
  if (move != 0) {
    AudioSource* run = runSound.get();
    if (run != nullptr && !run->isPlaying() && isGrounded && !attacking && InLevel()) run->Play();
  } else {
    StopRunSound();
  }
  // An axis of 0 matches neither case, so the hero keeps its facing when it stops.
  if ((move > 0 && !m_FacingRight) || (move < 0 && m_FacingRight)) Flip();
}

// Only the horizontal speed goes; a hero stopped in the air still falls.
void FenechCharacterController::StopMoving() {
  StopRunSound();
  SetFloat(animator.get(), "Speed", 0);
  if (Rigidbody2D* body = m_rigidbody2D.get()) body->velocity = {0, body->velocity.y};
}

// Replaces the body's whole set of constraints, so unfreezing also lifts the hold that Update puts
// on a dying hero. Rotation stays frozen in both cases.
void FenechCharacterController::SetFreezed(bool freezed) {
  m_freezed = freezed;
  if (freezed) StopRunSound();
  if (Rigidbody2D* body = m_rigidbody2D.get())
    body->constraints = freezed ? kHeldInPlace : RigidbodyConstraints2D::kFreezeRotation;
}

// ---- jumping and dropping ----

void FenechCharacterController::Jump() {
  // Jump clears isGrounded below, so a second call before the next Update does nothing.
  if (!isGrounded) return;
  jumpingTime = 0;
  isJumping = true;
  m_Jump = false;
  isGrounded = false;
  canfly = true;
  SetBool(animator.get(), "Ground", false);
  StopRunSound();
  Rigidbody2D* body = m_rigidbody2D.get();
  if (body == nullptr) return;
  float force = m_JumpForce;
  GroundChecker* checker = groundChecker.get();
  if (checker != nullptr) {
    for (const Ref<GameObject>& ground : checker->currentGrounds) {
      Jumper* pad = ground != nullptr ? ground->GetComponent<Jumper>() : nullptr;
      if (pad == nullptr) continue;
      // The first pad underfoot decides. Its force replaces the hero's own and the old velocity is
      // dropped, so the speed of landing does not change the throw.
      body->velocity = {};
      force = static_cast<float>(pad->jumpForce);
      pad->PlayPushAnimation();
      break;
    }
  }
  body->AddForce({0, force});
  // The force acts in the next step; only the horizontal speed carried over is dropped.
  if (GameObject* ground = checker != nullptr ? checker->currentGround.get() : nullptr;
      ground != nullptr && !IsMovingPlatform(ground))
    body->velocity = {};
}

// Starts a drop when the vertical axis points down: notes the grounds under the hero, then
// disables its solid shape. EndDropThrough enables it again.
void FenechCharacterController::SwipeDown() {
  Collider2D* shape = bodyShape_.get();
  if (shape == nullptr || input_ == nullptr || input_->GetAxis("Vertical") >= 0) return;
  droppedThrough_.fill(nullptr);
  if (GroundChecker* checker = groundChecker.get()) {
    // The array has a fixed size, so grounds beyond it do not delay the end of the drop.
    for (size_t i = 0; i < checker->currentGrounds.size() && i < droppedThrough_.size(); ++i)
      droppedThrough_[i] = checker->currentGrounds[i];
  }
  shape->SetEnabled(false);
  droppingThrough_ = true;
}

void FenechCharacterController::EndDropThrough() {
  Collider2D* shape = bodyShape_.get();
  if (!droppingThrough_ || shape == nullptr) return;
  ContactFilter2D solid;
  if (GroundChecker* checker = groundChecker.get()) solid.layerMask = checker->whatIsGround;
  // Without this, passing through a trigger would count as still being inside the floor.
  solid.useTriggers = false;
  // SwipeDown fills the array from slot 0, so a drop begun in the air leaves the first slot empty.
  const bool anyRemembered = droppedThrough_[0] != nullptr;
  const int n = shape->OverlapShapeBounds(solid, found_);
  for (int i = 0; i < n; ++i) {
    const GameObject* o = &found_[static_cast<size_t>(i)]->gameObject();
    // Dropped from the air, any ground holds the shape off; from a platform, that one.
    if (!anyRemembered) return;
    for (const Ref<GameObject>& left : droppedThrough_) {
      if (left == o) return;
    }
  }
  // Reached only when nothing holds the shape off; enabled sooner, it would still be inside the
  // platform and collide with it.
  shape->SetEnabled(true);
  droppingThrough_ = false;
  droppedThrough_.fill(nullptr);
}

// ---- turning ----

void FenechCharacterController::Flip() {
  const bool wasRight = m_FacingRight;
  m_FacingRight = !m_FacingRight;
  if (wasRight)
    TurnLeft();
  else
    TurnRight();
}

// Sets scales only. m_FacingRight is the caller's to keep in step, as Flip and DeathRespawn2 do.
void FenechCharacterController::TurnRight() {
  SetScale(&gameObject(), {1, 1, 1});
  SetScale(slash.get(), {1, 1, 1});
  SetScale(slash2.get(), {1, 1, 1});
  SetScale(slash3.get(), {-1, 1, 1});
  SetScale(LineSlash.get(), {1, 1, 1});
  SetScale(SwordLighting.get(), {1, 1, 1});
}

void FenechCharacterController::TurnLeft() {
  // Facing left is a mirror along z that the children inherit. The -1 on SwordLighting cancels it,
  // -1 * -1 = 1, while slash3 and LineSlash turn by their own x, in opposite senses.
  SetScale(&gameObject(), {1, 1, -1});
  SetScale(slash.get(), {1, 1, 1});
  SetScale(slash2.get(), {1, 1, 1});
  SetScale(slash3.get(), {1, 1, 1});
  SetScale(LineSlash.get(), {-1, 1, 1});
  SetScale(SwordLighting.get(), {1, 1, -1});
}

// ---- slowing down ----

void FenechCharacterController::SlowDown(float time) {
  SlowedDown = true;
  if (Renderer* r = playerRenderer.get()) r->material.SetColor("_EmissionColor", kSlowedEmission);
  DecreaseSpeed(kSlowDownRatio);
  StartSequence(ReturnToNormalSpeed(time));
}

// Starts from initialMaxSpeed, so calls do not pile up: 0.5 twice gives half the speed, not a
// quarter.
void FenechCharacterController::DecreaseSpeed(float ratio) {
  if (Animator* a = animator.get()) a->speed = ratio;
  m_MaxSpeed = initialMaxSpeed * ratio;
}

Sequence FenechCharacterController::ReturnToNormalSpeed(float time) {
  // Animator and renderer are fetched after the wait, since either may have gone in the meantime.
  co_await WaitForSeconds(time);
  if (Animator* a = animator.get()) a->speed = 1;
  m_MaxSpeed = initialMaxSpeed;
  if (Renderer* r = playerRenderer.get()) r->material.SetColor("_EmissionColor", kNormalEmission);
  SlowedDown = false;
}

// ---- death and respawn ----

void FenechCharacterController::Respawn() {
  FenechStats* s = stats.get();
  // A respawn costs one life and must leave one: with 2 lives the hero returns with 1, while with
  // 1, or without stats, the death panel opens.
  if (s == nullptr || s->CurrentLives() < 2) {
    // The callback holds a Ref and not a bare pointer, as the controller may be gone when the fade
    // ends.
    Cover(CoverType::Plain, 0.75f, 1, [self = Ref<FenechCharacterController>(this)] {
      if (FenechCharacterController* c = self.get()) c->ShowDeadPanel();
    });
    return;
  }
  s->SetCurrentLives(s->CurrentLives() - 1);
  // Stun and freeze keep input and movement off until DeathRespawn2 lifts both.
  Stunned = true;
  SetFreezed(true);
  payedRespawn = true;
  StartSequence(DeathRespawn1());
}

Sequence FenechCharacterController::DeathRespawn1() {
  SetScale(&gameObject(), {0, 0, 0});
  co_await WaitForSeconds(1);
  // The fade gets 0.7 against a wait of 1, to have the screen covered before DeathRespawn2 moves
  // the hero.
  Cover(CoverType::Plain, 1, 0.7f, {});
  co_await WaitForSeconds(1);
  StartSequence(DeathRespawn2());
}

// Respawns without taking a life or covering the screen first. payedRespawn is left as it is, so
// the ordinary checkpoint is used unless that flag is already set.
void FenechCharacterController::StartDeathCorutine() { StartSequence(DeathRespawn2()); }

GameObject* FenechCharacterController::RespawnTarget() const {
  if (payedRespawn) {
    // With no secret point reached, or once its object is gone, a paid respawn falls back to
    // checkPoint.
    if (GameObject* secret = SecretCheckPoint.get()) return secret;
  }
  return checkPoint.get();
}

// Moves the hero to its target, uncovers the screen and, after a second, gives back the body, the
// input, the camera and the stats. It undoes what ToCheckPoint, Respawn and the death panel have
// switched off.
Sequence FenechCharacterController::DeathRespawn2() {
  // Ends the half speed of dying or the full stop of the death panel.
  engine().time().timeScale = 1;
  if (StartOptions* menu = StartOptions::Current.get()) menu->inGame = true;
  Rigidbody2D* body = m_rigidbody2D.get();
  if (body != nullptr) body->constraints = RigidbodyConstraints2D::kFreezeRotation;
  // A parent left in place would go on carrying the hero after the move.
  gameObject().SetParent(nullptr);
  if (GameObject* target = RespawnTarget()) {
    const Vector3 at = target->transform().position();
    // A target at (4, 2) puts the hero at x 4 and y 2 + kRespawnHeight; the target's own z is
    // ignored.
    transform().SetPosition(Vector3{at.x, at.y, kRespawnDepth} + Vector3{0, kRespawnHeight, 0});
    SetScale(SwordLighting.get(), {1, 1, 1});
    if (GameObject* camera = mainCamera.get())
      camera->transform().SetPosition({at.x, at.y, camera->transform().position().z});
  }
  // Cleared once the target is chosen, so the preference for the secret point lasts for one
  // respawn.
  payedRespawn = false;
  // Off during the wait, so the camera stays where it was just put.
  if (Camera2DFollow* follower = cameraFollow.get()) follower->SetEnabled(false);
  Cover(CoverType::Plain, 0, 1, {});
  PlayParticles(RespawnEffect.get());
  co_await WaitForSeconds(1);

  if (Animator* a = animator.get()) a->Play("Respawn");
  SetScale(&gameObject(), {1, 1, 1});
  // Fetched again, because the body found before the wait may be gone by now.
  body = m_rigidbody2D.get();
  if (body != nullptr) {
    body->simulated = true;
    body->velocity = {};
  }
  Stunned = false;
  SetFreezed(false);
  if (Camera2DFollow* follower = cameraFollow.get()) follower->SetEnabled(true);
  isAlive = true;
  HideBossHealthBar();
  SetEnabled(true);
  // Facing right, with the rig and the sword effects turned to match.
  m_FacingRight = true;
  TurnRight();
  if (FenechStats* s = stats.get()) {
    // Follows SetEnabled without a wait between, since an Update that still found zero health
    // would start the death over again.
    s->RestoreStats();
    s->SetEnabled(true);
  }
}

// The adventure counterpart of ToCheckPoint: it slows time and switches the hero off itself,
// counts no lives and ends in the try-again panel.
void FenechCharacterController::AdventureRespawn() {
  engine().time().timeScale = 0.5f;
  StopMoving();
  if (Rigidbody2D* body = m_rigidbody2D.get()) body->simulated = false;
  // Keeps the next Update from starting a second AdventureDeath.
  SetEnabled(false);
  if (Animator* a = animator.get()) a->Play("Dead");
  if (FenechStats* s = stats.get()) s->SetEnabled(false);
  PlayParticles(DeathEffect.get());
  StartSequence(AdventureDeath());
}

Sequence FenechCharacterController::AdventureDeath() {
  co_await WaitForSeconds(0.5);
  // The hero stays visible for the first half of the wait and is hidden for the second, before the
  // cover comes.
  SetScale(&gameObject(), {0, 0, 0});
  co_await WaitForSeconds(0.5);
  Cover(CoverType::Plain, 0.75f, 1, [self = Ref<FenechCharacterController>(this)] {
    if (FenechCharacterController* c = self.get()) c->ShowTryAgainPanel();
  });
}

void FenechCharacterController::ShowDeadPanel() {
  engine().time().timeScale = 0;
  // With inGame false, InLevel keeps the run sound from starting; DeathRespawn2 sets it true again
  // along with the time scale.
  if (StartOptions* menu = StartOptions::Current.get()) menu->inGame = false;
  if (MenuPanels* panels = MenuPanels::Current.get()) panels->OpenDeathPanel();
}

void FenechCharacterController::ShowTryAgainPanel() {
  engine().time().timeScale = 0;
  if (StartOptions* menu = StartOptions::Current.get()) menu->inGame = false;
  if (MenuPanels* panels = MenuPanels::Current.get()) panels->OpenTryAgainPanel();
}

void FenechCharacterController::HideBossHealthBar() {
  Canvas* bar = bossHealthCanvas.get();
  // In the level kBossBarLevel the bar stays as it is through a respawn.
  if (bar != nullptr && SaveGameManager::Instance().CurrentLevelNumber != kBossBarLevel)
    bar->SetEnabled(false);
}

// ---- helpers ----

float FenechCharacterController::Health() const {
  const FenechStats* s = stats.get();
  // Without stats the hero counts as alive, so it can still move.
  return s != nullptr ? s->health.CurrentVal() : 1;
}

bool FenechCharacterController::Paused() const {
  const Pause* pause = Pause::Current.get();
  return pause != nullptr && pause->isPaused;
}

bool FenechCharacterController::InLevel() const {
  const StartOptions* menu = StartOptions::Current.get();
  // Without start options the hero counts as being in the level.
  return menu == nullptr || menu->inGame;
}

bool FenechCharacterController::AttackButtonInteractive() const {
  const MobileControlRig* rig = MobileControlRig::Current.get();
  const GameObject* attack = rig != nullptr ? rig->Attack.get() : nullptr;
  const Button* button = attack != nullptr ? attack->GetComponent<Button>() : nullptr;
  // Only a button that exists and is switched off blocks the attack; with no rig or no button the
  // input alone decides.
  return button == nullptr || button->interactable;
}

// Without a cover image the follow-up runs at once inside this call, so a death still reaches its
// panel. An empty follow-up is allowed and is tested before the call.
void FenechCharacterController::Cover(CoverType type, float toAlpha, float seconds,
                                      std::function<void()> then) {
  if (CoverImage* cover = CoverImage::Current.get())
    cover->Fade(type, toAlpha, seconds, std::move(then));
  else if (then)
    then();
}

void FenechCharacterController::SetScale(GameObject* object, Vector3 scale) {
  if (object != nullptr) object->transform().SetLocalScale(scale);
}

void FenechCharacterController::StopRunSound() {
  if (AudioSource* run = runSound.get(); run != nullptr && run->isPlaying()) run->Stop();
}

void FenechCharacterController::PlayJumpSound() {
  AudioSource* sound = jumpSound.get();
  if (sound == nullptr) return;
  Random& random = engine().random();
  // Drawn anew for each jump, so that repeated jumps do not sound alike.
  sound->volume = random.Range(0.8f, 1.0f);
  sound->pitch = random.Range(0.5f, 1.5f);
  sound->Play();
}

// Accepts null and objects without a particle system, so callers need no check for a missing
// effect.
void FenechCharacterController::PlayParticles(GameObject* object) {
  if (object == nullptr) return;
  if (auto* particles = object->GetComponent<ParticleSystem>()) particles->Play();
}

namespace {

// The registry knows the members by these strings, so changing one breaks lookups by name although
// the code still compiles.
const bool kRegistered =
    RegisterComponent<FenechCharacterController>("FenechCharacterController", [](auto& t) {
      using C = FenechCharacterController;
      t.Field("m_MaxSpeed", &C::m_MaxSpeed);
      t.Field("initialMaxSpeed", &C::initialMaxSpeed);
      t.Field("m_JumpForce", &C::m_JumpForce);
      t.Field("m_CrouchSpeed", &C::m_CrouchSpeed);
      t.Field("m_AirControl", &C::m_AirControl);
      t.Field("checkPoint", &C::checkPoint);
      t.Field("SecretCheckPoint", &C::SecretCheckPoint);
      t.Field("pushCheck", &C::pushCheck);
      t.Field("ComboPoints", &C::ComboPoints);
      t.Field("canPush", &C::canPush);
      t.Field("isGrounded", &C::isGrounded);
      t.Field("animator", &C::animator);
      t.Field("m_rigidbody2D", &C::m_rigidbody2D);
      t.Field("cameraFollow", &C::cameraFollow);
      t.Field("weaponTrigger", &C::weaponTrigger);
      t.Field("stats", &C::stats);
      t.Field("weapon", &C::weapon);
      t.Field("payedRespawn", &C::payedRespawn);
      t.Field("DoubleJumpParticle", &C::DoubleJumpParticle);
      t.Field("AdventureManager", &C::AdventureManager);
      t.Field("candoublejump", &C::candoublejump);
      t.Field("canfly", &C::canfly);
      t.Field("attacking", &C::attacking);
      t.Field("blocking", &C::blocking);
      t.Field("isAlive", &C::isAlive);
      t.Field("m_FacingRight", &C::m_FacingRight);
      t.Field("m_Jump", &C::m_Jump);
      t.Field("isJumping", &C::isJumping);
      t.Field("m_freezed", &C::m_freezed);
      t.Field("crouch", &C::crouch);
      t.Field("moveHorizontally", &C::moveHorizontally);
      t.Field("Stunned", &C::Stunned);
      t.Field("ExtraDamaged", &C::ExtraDamaged);
      t.Field("SlowedDown", &C::SlowedDown);
      t.Field("groundChecker", &C::groundChecker);
      t.Field("bossHealthCanvas", &C::bossHealthCanvas);
      t.Field("playerRenderer", &C::playerRenderer);
      t.Field("runSound", &C::runSound);
      t.Field("jumpSound", &C::jumpSound);
      t.Field("hurtSound", &C::hurtSound);
      t.Field("deathSound", &C::deathSound);
      t.Field("landingSound", &C::landingSound);
      t.Field("SwordLighting", &C::SwordLighting);
      t.Field("slash", &C::slash);
      t.Field("slash2", &C::slash2);
      t.Field("slash3", &C::slash3);
      t.Field("KrestSlash", &C::KrestSlash);
      t.Field("LineSlash", &C::LineSlash);
      t.Field("DeathEffect", &C::DeathEffect);
      t.Field("RespawnEffect", &C::RespawnEffect);
      t.Field("mainCamera", &C::mainCamera);
      t.Field("jumpingTime", &C::jumpingTime);
      t.Property("FacingRight", &C::FacingRight);
      // A write through this property runs SetFreezed and so changes the body's constraints as
      // well; a write to the field m_freezed sets the flag alone.
      t.Property("Freezed", &C::Freezed, &C::SetFreezed);
      t.Operation("StopMoving", &C::StopMoving);
      t.Operation("Jump", &C::Jump);
      t.Operation("SwipeDown", &C::SwipeDown);
      t.Operation("Respawn", &C::Respawn);
      t.Operation("AdventureRespawn", &C::AdventureRespawn);
      t.Operation("StartDeathCorutine", &C::StartDeathCorutine);
      t.Operation("SlowDown", &C::SlowDown);
      t.Operation("DecreaseSpeed", &C::DecreaseSpeed);
      for (const char* name : {"Ground", "CanPush", "Alive", "Attack1", "Block", "candoublejump"})
        t.WritesParameter(name, AnimatorParameterType::Bool);
      for (const char* name : {"vSpeed", "Speed", "ComboPoints"})
        t.WritesParameter(name, AnimatorParameterType::Float);
      // Jump is listed with the triggers although this class only resets it, in ReadAttack.
      for (const char* name : {"Dead", "MakeDoubleJump", "Jump"})
        t.WritesParameter(name, AnimatorParameterType::Trigger);
    });

}  // namespace
}  // namespace fennec
