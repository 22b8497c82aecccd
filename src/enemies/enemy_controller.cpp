#include "enemies/enemy_controller.h"

#include <algorithm>
#include <cmath>

#include "combat/bar_script.h"
#include "enemies/enemy_stats.h"
#include "flow/countdown.h"
#include "flow/level_goals.h"
#include "hero/fenech_character_controller.h"
#include "hero/ground_checker.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/reflection/reflect.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "shared/find_in_children.h"
#include "shared/messages.h"

namespace fennec {
namespace {

Quaternion Turn(bool right) {
  return right ? Quaternion::Euler({0, EnemyController::kRightYaw, EnemyController::kRightTilt})
               : Quaternion::Euler({0, EnemyController::kLeftYaw, EnemyController::kLeftTilt});
}

float Yaw(const Quaternion& q) {
  const float y = std::fmod(q.EulerAngles().y, 360.0f);
  return y < 0 ? y + 360 : y;
}

template <class F>
void ForEachCollider(GameObject& o, F f) {
  for (size_t i = 0; i < o.componentCount(); ++i) {
    if (auto* c = dynamic_cast<Collider2D*>(&o.component(i))) f(*c);
  }
}

void NegateX(Transform& t, bool position) {
  Vector3 s = t.localScale();
  s.x = -s.x;
  t.SetLocalScale(s);
  if (!position) return;
  Vector3 p = t.localPosition();
  p.x = -p.x;
  t.SetLocalPosition(p);
}

}  // namespace

bool EnemyController::isAlive() const {
  const EnemyStats* s = stats.get();
  if (s == nullptr) s = GetComponent<EnemyStats>();
  return s != nullptr && s->health.CurrentVal() > 0;
}

bool EnemyController::HeroAlive() const {
  const FenechCharacterController* hero = playerController.get();
  return hero != nullptr && hero->isAlive;
}

bool EnemyController::Grounded() const {
  const GroundChecker* g = groundChecker.get();
  return g != nullptr && g->isGrounded;
}

Vector2 EnemyController::Centre() const {
  if (const Rigidbody2D* rb = enemyRB.get()) return rb->worldCenterOfMass();
  const Vector3 p = transform().position();
  return {p.x, p.y};
}

void EnemyController::SetFreezed(bool freezed) {
  m_freezed = freezed;
  if (Rigidbody2D* rb = enemyRB.get()) {
    rb->constraints = freezed
                          ? RigidbodyConstraints2D::kFreezePositionX | RigidbodyConstraints2D::kFreezeRotation
                          : startConstraints_;
  }
}

void EnemyController::ResetSpeed() { speed = waitSpeed; }

// ---- start ----

void EnemyController::OnEnable() {
  // The first time there is no parent noted yet: the enemy leaves its group for the
  // scene root, where it stays.
  gameObject().SetParent(origParent.get(), true);
}

void EnemyController::OnDisable() {
  // Put to sleep (its object deactivated), the enemy loses its sequences where they
  // wait: what their ends would undo is undone now, or it would wake stunned for good.
  if (gameObject().activeInHierarchy() || !isInitialized) return;
  Stunned = false;
  Idleness = false;
  speed = waitSpeed;
  const EnemyStats* s = stats.get();
  GameObject* body = EnemyObject.get();
  Renderer* r = body != nullptr ? body->GetComponent<Renderer>() : nullptr;
  if (s != nullptr && r != nullptr && !s->normalTexture.empty()) r->material.mainTexture = s->normalTexture;
}

void EnemyController::Start() {
  GameObject& self = gameObject();
  physics_ = engine().system<PhysicsWorld>();
  groundChecker = self.GetComponentInChildren<GroundChecker>(true);
  EnemyObject = FindInChildren(&self, "EnemyObject");
  stats = GetComponent<EnemyStats>();
  if (const EnemyStats* s = stats.get(); s != nullptr && !s->normalTexture.empty()) {
    if (Renderer* r = EnemyObject ? EnemyObject->GetComponent<Renderer>() : nullptr)
      r->material.mainTexture = s->normalTexture;
  }
  MinionParticle1 = FindInChildren(&self, "MinionParticle1");
  MinionParticle2 = FindInChildren(&self, "MinionParticle2");
  if (GameObject* hero = engine().FindWithTag("Player"))
    playerController = hero->GetComponent<FenechCharacterController>();

  startPosition = transform().position();
  origScale = transform().localScale();
  origParent = self.parent();
  animator = GetComponent<Animator>();
  enemyRB = GetComponent<Rigidbody2D>();
  if (const Rigidbody2D* rb = enemyRB.get()) startConstraints_ = rb->constraints;
  if (GameObject* p = FindInChildren(&self, "EnemyParticle"))
    EnemyParticle = p->GetComponent<ParticleSystem>();
  if (boss) {
    if (GameObject* bar = engine().Find("UI/EnemyHealthBar")) bossHealthCanvas = bar->GetComponent<Canvas>();
  }

  if (forgetTimerEnabled) {
    counter = forgetTime;
  } else {
    forgetTime = 0;
    counter = 0;
  }
  patrolling = canPatrol;
  const float x = transform().position().x;
  if (!canPatrol) endingPositionX = x - 0.01f;  // so that it faces left
  startingPositionX = originalStartingPositionX = x;
  bool right = true;
  if (x >= endingPositionX) {
    distance = startingPositionX - endingPositionX;
    goesToLeftFirst = true;
    right = false;
  } else {
    distance = endingPositionX - startingPositionX;
    goesToLeftFirst = false;
  }
  goingToTheRight = right;
  const Quaternion target = Turn(right);
  if (std::fabs(Yaw(transform().localRotation()) - Yaw(target)) > 0.01f && !dontRotate) {
    transform().SetLocalRotation(target);
    Mirror();
  }
  speed = std::fabs(speed);
  jumpForce = std::fabs(jumpForce);
  waitSpeed = speed;
  CalculateEnemySize();
  isInitialized = true;
}

void EnemyController::CalculateEnemySize() {
  const Vector2 c = Centre();
  float x0 = c.x, x1 = c.x, y0 = c.y, y1 = c.y;
  ForEachCollider(gameObject(), [&](Collider2D& col) {
    if (col.isTrigger) return;
    const Rect b = col.ShapeBounds();
    x0 = std::min(x0, b.x);
    x1 = std::max(x1, b.xMax());
    y0 = std::min(y0, b.y);
    y1 = std::max(y1, b.yMax());
  });
  enemySize = {x1 - x0, y1 - y0};
}

// ---- turning ----

void EnemyController::Face(bool right) {
  if (goingToTheRight != right) Flip();
}

void EnemyController::Flip() {
  if (dontRotate) return;
  goingToTheRight = !goingToTheRight;
  transform().SetLocalRotation(Turn(goingToTheRight));
  Mirror();
}

void EnemyController::Mirror() {
  GameObject& self = gameObject();
  if (!boss) {
    if (auto* bar = self.GetComponentInChildren<BarScript>(true)) NegateX(bar->transform(), false);
  }
  if (const EnemyStats* s = stats.get()) {
    if (ParticleSystem* effect = s->EnemyDamageEffect.get()) NegateX(effect->transform(), true);
  }
  ForEachCollider(self, [](Collider2D& c) { c.offset.x = -c.offset.x; });
  GameObject* m1 = MinionParticle1.get();
  GameObject* m2 = MinionParticle2.get();
  if (m1 != nullptr && m2 != nullptr) {
    for (GameObject* m : {m1, m2})
      m->transform().SetLocalEulerAngles({0, -m->transform().localEulerAngles().y, 0});
  }
}

// ---- each frame ----

void EnemyController::Update() {
  const bool alive = isAlive();
  if (Animator* a = animator.get()) {
    a->SetBool("Ground", Grounded());
    a->SetBool("Alive", alive);
    if (!alive) a->SetTrigger("Die");
  }
  if (!alive) {
    performingAirAttack = false;
    if (GameObject* body = EnemyObject.get()) {
      if (auto* sound = body->GetComponent<AudioSource>()) sound->SetEnabled(false);
    }
  }
  if (const FenechCharacterController* hero = playerController.get();
      hero != nullptr && m_freezed != hero->Freezed())
    SetFreezed(hero->Freezed());
}

// ---- each physics step ----

void EnemyController::FixedUpdate() {
  TargetDetected = false;
  CheckInFront();
  if (Stunned || Idleness) {
    if (Animator* a = animator.get()) {
      a->SetFloat("Speed", 0);
      a->SetTrigger("Idle");
    }
    return;
  }
  if (patrolling) {
    if (goingToTheRight)
      PatrollingRight();
    else
      PatrollingLeft();
  }
  if (canSeeForward) {
    canSeeBackAndFront = false;
    flyingEnemyVision = false;
    RayCheck();
  } else if (canSeeBackAndFront) {
    canSeeForward = false;
    flyingEnemyVision = false;
    BoxCheck(false);
  } else if (flyingEnemyVision && !performingAirAttack) {
    canSeeForward = false;
    canSeeBackAndFront = false;
    BoxCheck(CircleCheck());
  }
}

namespace {

// Whether anything passing `filter` overlaps the box, the enemy's own shapes aside.
bool Overlaps(PhysicsWorld& physics, Vector2 centre, Vector2 size, const ContactFilter2D& filter,
              const Rigidbody2D* own, std::span<Collider2D*> found) {
  const int n = physics.OverlapBoxAll(centre, size, 0, filter, found);
  for (int i = 0; i < n; ++i) {
    if (own == nullptr || found[static_cast<size_t>(i)]->attachedRigidbody() != own) return true;
  }
  return false;
}

}  // namespace

void EnemyController::CheckInFront() {
  hittingLeftWall = hittingRightWall = hittingThePlayer = false;
  if (!isAlive() || physics_ == nullptr) return;
  const float side = goingToTheRight ? 1.0f : -1.0f;
  const Vector2 centre = Centre() + Vector2{side * enemySize.x / 2, 0};
  const Vector2 size{wallCheckedWidth, kWallCheckHeight * enemySize.y};
  // One look serves both questions: a solid wall, and anything of the hero's.
  ContactFilter2D both;
  both.layerMask = LayerMask{whatIsWall.value | followMask.value};
  const int n = physics_->OverlapBoxAll(centre, size, 0, both, found_);
  for (int i = 0; i < n; ++i) {
    const Collider2D& c = *found_[static_cast<size_t>(i)];
    if (c.attachedRigidbody() != nullptr && c.attachedRigidbody() == enemyRB.get()) continue;
    const int layer = c.gameObject().layer();
    if (whatIsWall.Contains(layer) && !c.isTrigger)
      (goingToTheRight ? hittingRightWall : hittingLeftWall) = true;
    if (followMask.Contains(layer)) hittingThePlayer = true;
  }
}

void EnemyController::PatrollingRight() {
  if (Animator* a = animator.get()) a->SetFloat("Speed", std::fabs(speed));
  const float end = goesToLeftFirst ? originalStartingPositionX : endingPositionX;
  distance = end - transform().position().x;
  if (distance <= 0 || hittingRightWall) {
    Flip();
    StartSequence(IdlePause());
  } else if (Rigidbody2D* rb = enemyRB.get()) {
    rb->velocity = {speed, rb->velocity.y};
  }
}

void EnemyController::PatrollingLeft() {
  if (Animator* a = animator.get()) a->SetFloat("Speed", std::fabs(speed));
  const float end = goesToLeftFirst ? endingPositionX : originalStartingPositionX;
  distance = transform().position().x - end;
  if (distance <= 0 || hittingLeftWall) {
    Flip();
    StartSequence(IdlePause());
  } else if (Rigidbody2D* rb = enemyRB.get()) {
    rb->velocity = {-speed, rb->velocity.y};
  }
}

Sequence EnemyController::IdlePause() {
  if (speed != 0) waitSpeed = speed;
  idleTime = static_cast<float>(engine().random().Range(3, 5));
  speed = 0;
  if (Animator* a = animator.get()) a->SetTrigger("Idle");
  co_await WaitForSeconds(idleTime);
  speed = waitSpeed;
  SendMessage(gameObject(), messages::kTryToMoveToInitialPosition);
}

void EnemyController::NoticedTarget() {
  TargetDetected = true;
  SendMessage(gameObject(), messages::kISeeTarget);
  if (!boss) {
    canPatrol = true;
  } else if (isAlive()) {
    // The boss music is asked for by the bosses themselves, which reach the menus; a
    // request from here would tie the enemies to the menus.
    if (Canvas* bar = bossHealthCanvas.get()) bar->SetEnabled(true);
  }
}

void EnemyController::SeeingReaction() {
  patrolling = false;
  StopAllSequences();  // an idle pause ends here, without its closing step
  speed = waitSpeed;
}

void EnemyController::ForgetCountdown(bool always) {
  if (!always && !canPatrol) return;
  if (forgetTimerEnabled && counter > 0)
    counter -= static_cast<float>(time().fixedDeltaTime);
  else
    counter = forgetTime;
  if (canPatrol && counter <= 0) patrolling = true;
}

void EnemyController::RunToward(bool right, bool standStill) {
  Rigidbody2D* rb = enemyRB.get();
  Animator* a = animator.get();
  if (standStill) {
    if (a != nullptr) a->SetFloat("Speed", 0);
    if (rb != nullptr) rb->velocity.x = 0;
    return;
  }
  if (a != nullptr) a->SetFloat("Speed", std::fabs(speed));
  if (rb != nullptr) rb->velocity.x = right ? speed : -speed;
}

void EnemyController::RayCheck() {
  PhysicsWorld* physics = physics_;
  if (physics != nullptr && HeroAlive()) {
    const Vector3 p = transform().position();
    ContactFilter2D filter;
    filter.layerMask = followMask;
    const RaycastHit2D hit =
        physics->Raycast({p.x, p.y}, {goingToTheRight ? 1.0f : -1.0f, 0}, landEnemySightDistance, filter);
    if (hit) {
      SeeingReaction();
      if (!hittingThePlayer) RunToward(goingToTheRight, false);
      NoticedTarget();
      return;
    }
  }
  ForgetCountdown(true);
}

void EnemyController::BoxCheck(bool circleFound) {
  PhysicsWorld* physics = physics_;
  if (physics == nullptr) return;
  const Vector2 c = Centre();
  const float w = enemySize.x;
  const Vector2 size{landEnemySightDistance - w / 2, enemySightHeight * enemySize.y};
  const float shift = landEnemySightDistance / 2 + w / 5;
  ContactFilter2D filter;
  filter.layerMask = followMask;
  const bool left = Overlaps(*physics, c - Vector2{shift, 0}, size, filter, enemyRB.get(), found_);
  const bool right = Overlaps(*physics, c + Vector2{shift, 0}, size, filter, enemyRB.get(), found_);
  if (circleFound) return;
  if (HeroAlive() && (left || right)) {
    if (left && right) return;
    SeeingReaction();
    Face(right);
    // In the air a walker cannot steer: it only takes note.
    if (hittingThePlayer || FreezeWhileAttack)
      RunToward(right, true);
    else if (Grounded() || flyingEnemyVision)
      RunToward(right, false);
    NoticedTarget();
    return;
  }
  ForgetCountdown(false);
}

bool EnemyController::CircleCheck() {
  PhysicsWorld* physics = physics_;
  Collider2D* seen = nullptr;
  const Vector3 p = transform().position();
  if (physics != nullptr && HeroAlive()) {
    ContactFilter2D filter;
    filter.layerMask = followMask;
    const int n =
        physics->OverlapCircleAll({p.x, p.y + kCircleSightRise}, flyingEnemySightRadius, filter, found_);
    for (int i = 0; i < n && seen == nullptr; ++i) {
      Collider2D* c = found_[static_cast<size_t>(i)];
      if (c->attachedRigidbody() == nullptr || c->attachedRigidbody() != enemyRB.get()) seen = c;
    }
  }
  if (seen == nullptr) {
    ForgetCountdown(false);
    return false;
  }
  const float dx = seen->transform().position().x - p.x;
  SeeingReaction();
  NoticedTarget();
  Face(dx >= 0);
  if (!hittingThePlayer && std::fabs(dx) > flyingEnemyAttackRange) {
    RunToward(dx >= 0, false);
  } else {
    performingAirAttack = true;
    RunToward(dx >= 0, true);
  }
  return true;
}

void EnemyController::OnTriggerEnter2D(Collider2D& other) {
  GameObject& zone = other.gameObject();
  if (zone.name() != "JumpBox" || !jumpingEnabled) return;
  const bool mine = std::any_of(jumpBoxes.begin(), jumpBoxes.end(),
                                [&](const Ref<GameObject>& box) { return box.get() == &zone; });
  if (Rigidbody2D* rb = enemyRB.get(); mine && rb != nullptr) rb->AddForce({0, jumpForce});
}

// ---- death and respawn ----

void EnemyController::DieAndRespawn() {
  if (LevelGoals* goals = LevelGoals::Current.get()) ++goals->KilledEnemies;
  // The arena's victory check (no enemy of the waves left alive) comes with the
  // adventure manager's waves; a boss's death is the victory of its level.
  if (boss) {
    const FenechCharacterController* hero = playerController.get();
    GameObject* manager = hero != nullptr ? hero->AdventureManager.get() : nullptr;
    if (auto* countdown = manager != nullptr ? manager->GetComponent<Countdown>() : nullptr)
      countdown->ShowVictory();
  }
  dying_ = StartSequence(Dying());
  if (!boss) {
    if (auto* bar = gameObject().GetComponentInChildren<Canvas>(true)) bar->SetEnabled(false);
    if (ParticleSystem* p = EnemyParticle.get()) {
      p->Stop();
      if (Animator* a = animator.get()) a->SetBool("ExtraAttack", false);
    }
  } else if (Canvas* bar = bossHealthCanvas.get()) {
    bar->SetEnabled(false);
  }
}

Sequence EnemyController::Dying() {
  SendMessage(gameObject(), messages::kDropItems);
  blink_ = StartSequence(DeathBlink(transform().localScale()));
  co_await WaitForSeconds(RespawnTime);
  dying_ = {};  // Respawn stops a pending one: not this one, which is ending
  if (!boss && !doNotRespawn) Respawn();
}

Sequence EnemyController::DeathBlink(Vector3 scale) {
  origScale = scale;
  if (const EnemyStats* s = stats.get()) {
    if (ParticleSystem* p = s->EnemyDamageEffect2.get()) p->Play();
  }
  for (int i = 0; i < 3; ++i) {
    co_await WaitForSeconds(kBlinkStep);
    transform().SetLocalScale({0, 0, 0});
    co_await WaitForSeconds(kBlinkStep);
    transform().SetLocalScale(origScale);
  }
  transform().SetLocalScale({0, 0, 0});
}

void EnemyController::Respawn() {
  // A blink still running would hide the living enemy again.
  if (blink_) StopSequence(blink_);
  if (dying_) StopSequence(dying_);
  blink_ = dying_ = {};
  if (EnemyStats* s = stats.get()) s->RestoreStats();
  if (GameObject* body = EnemyObject.get()) {
    if (auto* sound = body->GetComponent<AudioSource>()) sound->SetEnabled(true);
  }
  if (ParticleSystem* p = EnemyParticle.get()) p->Play();
  if (Canvas* bar = bossHealthCanvas.get(); boss && bar != nullptr) bar->SetEnabled(false);
  transform().SetPosition(startPosition);
  transform().SetLocalScale(origScale);
  if (Rigidbody2D* rb = enemyRB.get()) {
    rb->simulated = true;
    rb->constraints = startConstraints_;
  }
  if (Animator* a = animator.get()) {
    a->SetEnabled(true);
    a->Play("Idle");
  }
  SetEnabled(true);
}

void EnemyController::TryToMoveToInitialPosition() {
  if (!isAlive() || boss) return;
  if (const Camera* cam = Camera::main(engine()); cam != nullptr && cam->viewRect().Contains(Centre()))
    return;
  const float x = transform().position().x;
  const float lo = std::min(startingPositionX, endingPositionX) - kPatrolAreaMargin;
  const float hi = std::max(startingPositionX, endingPositionX) + kPatrolAreaMargin;
  if (x >= lo && x <= hi) return;
  transform().SetPosition(startPosition);
  transform().SetLocalScale(origScale);
}

namespace {

const bool kRegistered = RegisterComponent<EnemyController>("EnemyController", [](auto& t) {
  using C = EnemyController;
  t.Field("canPatrol", &C::canPatrol);
  t.Field("dontRotate", &C::dontRotate);
  t.Field("boss", &C::boss);
  t.Field("goesToLeftFirst", &C::goesToLeftFirst);
  t.Field("speed", &C::speed);
  t.Field("idleTime", &C::idleTime);
  t.Field("idleTimer", &C::idleTimer);
  t.Field("goingToTheRight", &C::goingToTheRight);
  t.Field("AddCoord", &C::AddCoord);
  t.Field("endingPositionX", &C::endingPositionX);
  t.Field("EnemyObject", &C::EnemyObject);
  t.Field("MinionParticle1", &C::MinionParticle1);
  t.Field("MinionParticle2", &C::MinionParticle2);
  t.Field("jumpingEnabled", &C::jumpingEnabled);
  t.Field("jumpForce", &C::jumpForce);
  t.Field("jumpBoxes", &C::jumpBoxes);
  t.Field("canSeeForward", &C::canSeeForward);
  t.Field("canSeeBackAndFront", &C::canSeeBackAndFront);
  t.Field("landEnemySightDistance", &C::landEnemySightDistance);
  t.Field("enemySightHeight", &C::enemySightHeight);
  t.Field("flyingEnemyVision", &C::flyingEnemyVision);
  t.Field("flyingEnemySightRadius", &C::flyingEnemySightRadius);
  t.Field("flyingEnemyAttackRange", &C::flyingEnemyAttackRange);
  t.Field("performingAirAttack", &C::performingAirAttack);
  t.Field("followMask", &C::followMask);
  t.Field("whatIsWall", &C::whatIsWall);
  t.Field("hittingLeftWall", &C::hittingLeftWall);
  t.Field("hittingRightWall", &C::hittingRightWall);
  t.Field("hittingThePlayer", &C::hittingThePlayer);
  t.Field("wallCheckedWidth", &C::wallCheckedWidth);
  t.Field("startPosition", &C::startPosition);
  t.Field("forgetTimerEnabled", &C::forgetTimerEnabled);
  t.Field("forgetTime", &C::forgetTime);
  t.Field("animator", &C::animator);
  t.Field("stats", &C::stats);
  t.Field("enemyRB", &C::enemyRB);
  t.Field("enemySize", &C::enemySize);
  t.Field("doNotRespawn", &C::doNotRespawn);
  t.Field("RespawnTime", &C::RespawnTime);
  t.Field("cameraCont", &C::cameraCont);
  t.Field("bossHealthCanvas", &C::bossHealthCanvas);
  t.Field("Stunned", &C::Stunned);
  t.Field("Idleness", &C::Idleness);
  t.Field("groundChecker", &C::groundChecker);
  t.Field("playerController", &C::playerController);
  t.Field("EnemyParticle", &C::EnemyParticle);
  t.Field("TargetDetected", &C::TargetDetected);
  t.Field("FreezeWhileAttack", &C::FreezeWhileAttack);
  t.Field("IsShootingState", &C::IsShootingState);
  t.Property("Freezed", &C::Freezed, &C::SetFreezed);
  t.Property("isAlive", &C::isAlive);
  t.Property("patrolling", &C::patrollingNow);
  t.Property("counter", &C::counterNow);
  t.Operation("CalculateEnemySize", &C::CalculateEnemySize);
  t.Operation("Flip", &C::Flip);
  t.Operation("ResetSpeed", &C::ResetSpeed);
  t.Operation("DieAndRespawn", &C::DieAndRespawn);
  t.Operation("Respawn", &C::Respawn);
  t.Operation("TryToMoveToInitialPosition", &C::TryToMoveToInitialPosition);
  t.WritesParameter("Ground", AnimatorParameterType::Bool);
  t.WritesParameter("Alive", AnimatorParameterType::Bool);
  t.WritesParameter("Die", AnimatorParameterType::Trigger);
  t.WritesParameter("Speed", AnimatorParameterType::Float);
  t.WritesParameter("Idle", AnimatorParameterType::Trigger);
  t.WritesParameter("ExtraAttack", AnimatorParameterType::Bool);
});

}  // namespace
}  // namespace fennec
