/*
 * Takes an enemy through a hit: TakeDamage plays the feedback, spends a block or else applies
 * push, health loss, pop-up, crystal and stun in that order. Effects that last longer run as
 * sequences that set a state, wait, and undo it. The controller carries the shared flags: Stunned
 * keeps stuns from stacking, IsShootingState holds back the "Damaged" animation and boss picks the
 * stronger shakes. Start must run first, since it finds the components and records the block count
 * that RestoreStats gives back.
 */
#include "enemies/enemy_stats.h"

#include <algorithm>

#include "camera/camera_shake_helper.h"
#include "enemies/air_melee_attacker.h"
#include "enemies/enemy_controller.h"
#include "hero/fenech_stats.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/reflection/reflect.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/canvas.h"
#include "shared/find_in_children.h"
#include "shared/math_helper.h"
#include "shared/number_text.h"
#include "shared/prefab_manager.h"

namespace fennec {

void EnemyStats::Start() {
  controller = GetComponent<EnemyController>();
  animator = GetComponent<Animator>();
  health.Initialize();
  healthCanvas = gameObject().GetComponentInChildren<Canvas>(true);
  player = engine().FindWithTag("Player");
  if (GameObject* e = FindInChildren(&gameObject(), "EnemyDamageEffect")) {
    EnemyDamageEffect = e->GetComponent<ParticleSystem>();
    if (GameObject* e2 = FindInChildren(&gameObject(), "EnemyDamageEffect2"))
      EnemyDamageEffect2 = e2->GetComponent<ParticleSystem>();
  }
  // Taken once, before hits use the blocks up; a RestoreStats that ran before this would set
  // BlockUdarov to 0.
  initialBlockUdarov = BlockUdarov;
}

bool EnemyStats::Boss() const {
  const EnemyController* c = controller.get();
  return c != nullptr && c->boss;
}

// The controller's own body comes first; the one on this object serves when there is no controller
// or its enemyRB is not set. The result can still be null, so callers check it.
Rigidbody2D* EnemyStats::Body() const {
  if (const EnemyController* c = controller.get(); c != nullptr && c->enemyRB) return c->enemyRB.get();
  return GetComponent<Rigidbody2D>();
}

// The centre of mass places pop-ups on the body itself rather than at the object's origin, which
// is only the fallback. The fixed z replaces the enemy's own depth in both cases.
Vector3 EnemyStats::PopUpPoint() const {
  if (const Rigidbody2D* rb = Body()) {
    const Vector2 c = rb->worldCenterOfMass();
    return {c.x, c.y, kPopUpDepth};
  }
  const Vector3 p = transform().position();
  return {p.x, p.y, kPopUpDepth};
}

void EnemyStats::TakeDamage(float damage, float damageToShow, bool /*canBeBlocked*/) {
  // Comes before the health check, so a hit on a dead or immortal enemy still shows the bar.
  if (Canvas* bar = healthCanvas.get(); bar != nullptr && !bar->enabled()) bar->SetEnabled(true);
  if (health.CurrentVal() <= 0 || Immortal) return;
  if (ParticleSystem* p = EnemyDamageEffect.get()) p->Play();
  // The effect, the flash and the sound come before the block check, so a blocked hit has them
  // too.
  StartSequence(Blink());
  if (auto* sound = GetComponent<AudioSource>()) {
    Random& random = engine().random();
    sound->volume = random.Range(0.8f, 1.0f);
    sound->pitch = random.Range(1.0f, 2.0f);
    sound->Play();
  }
  // A relocating demon is not there to be hit; that check comes with the demon.
  if (BlockUdarov > 0) {
    // A blocked hit costs one block and ends here: no push, health loss, crystal or stun. With
    // BlockUdarov at 2, the third hit is the first to do damage.
    --BlockUdarov;
    ShowEnemyBlock(damageToShow);
    return;
  }
  // A hit scaled down to nothing, less the sword's -1, must not heal.
  damage = std::max(damage, 0.0f);
  damageToShow = std::max(damageToShow, 0.0f);
  const GameObject* hero = player.get();
  if (Rigidbody2D* rb = Body(); !Boss() && hero != nullptr && rb != nullptr) {
    const bool heroLeft = hero->transform().position().x < transform().position().x;
    // With the hero at x 2, the enemy at x 5 and Ottalkivanie 3, the velocity becomes (3, 0), away
    // from the hero. Equal x counts as the hero being on the right and pushes left. Any vertical
    // speed is dropped.
    rb->velocity = {heroLeft ? static_cast<float>(Ottalkivanie) : -static_cast<float>(Ottalkivanie), 0};
    if (GetComponent<AirMeleeAttacker>() != nullptr) StartSequence(CancelOttalkivanie());
  }
  // Must precede ShowEnemyDamage, whose camera shake looks at the remaining health to tell a
  // killing hit from an ordinary one.
  health.SetCurrentVal(health.CurrentVal() - damage);
  ShowEnemyDamage(damageToShow);
  if (const FenechStats* h = hero != nullptr ? hero->GetComponent<FenechStats>() : nullptr;
      h != nullptr && h->bonusCrystals && engine().random().Range(0, 20) >= 11)
    CreateCrystalCont();
  const EnemyController* c = controller.get();
  // A killing hit sets no "Damaged" trigger, though it can still throw out a crystal above and
  // start a stun below.
  if (Animator* a = animator.get(); a != nullptr && health.CurrentVal() > 0) {
    if (c == nullptr || !c->IsShootingState) a->SetTrigger("Damaged");
  }
  if (c == nullptr) return;  // nothing to stun
  // A hit during a stun neither prolongs it nor uses up ExtraStunTime, which stays armed for the
  // first hit after the stun ends.
  if (c->Stunned) return;
  if (ExtraStunTime != 0)
    MakeExtraStunned();
  else
    MakeStunned();
}

Sequence EnemyStats::CancelOttalkivanie() {
  co_await WaitForSeconds(kPushCancelDelay);
  if (Rigidbody2D* rb = Body()) rb->velocity = {};
}

// Hides the bar until the next TakeDamage switches it on again.
void EnemyStats::RestoreStats() {
  BasicStats::RestoreStats();
  if (Canvas* bar = healthCanvas.get()) bar->SetEnabled(false);
  BlockUdarov = initialBlockUdarov;
}

// The flash is drawn on the controller's EnemyObject, not on this object, so without a controller
// the sequence changes no texture and merely waits.
Sequence EnemyStats::Blink() {
  const EnemyController* c = controller.get();
  GameObject* body = c != nullptr ? c->EnemyObject.get() : nullptr;
  Renderer* r = body != nullptr ? body->GetComponent<Renderer>() : nullptr;
  if (r != nullptr) r->material.mainTexture = DamageTexture;
  co_await WaitForSeconds(kFlashTime);
  // The renderer is fetched anew after the wait, because it may have been removed from the object
  // in the meantime.
  if (r = body != nullptr ? body->GetComponent<Renderer>() : nullptr; r != nullptr)
    r->material.mainTexture = normalTexture;
}

void EnemyStats::MakeStunned() { StartSequence(WaitStunTime()); }

void EnemyStats::MakeExtraStunned() {
  StartSequence(WaitExtraStunTime());
  // The sequence has to copy ExtraStunTime before this clears it, so the order relies on
  // StartSequence running the body up to its first wait. Clearing it makes the long stun serve one
  // hit; the next falls back to StunTime.
  ExtraStunTime = 0;
}

Sequence EnemyStats::WaitStunTime() {
  EnemyController* c = controller.get();
  if (c == nullptr) co_return;
  c->Stunned = true;
  co_await WaitForSeconds(StunTime);
  // Read through the Ref again, since the controller may have gone during the wait.
  if (EnemyController* still = controller.get()) still->Stunned = false;
}

Sequence EnemyStats::WaitExtraStunTime() {
  // A local copy, as MakeExtraStunned zeroes the field while this sequence is still waiting.
  const float seconds = ExtraStunTime;
  EnemyController* c = controller.get();
  if (c == nullptr) co_return;
  c->Stunned = true;
  // The long stun also sets Idleness, which makes MeleeAttacker::FixedUpdate return before it
  // looks for the hero; the ordinary stun leaves Idleness alone.
  c->Idleness = true;
  co_await WaitForSeconds(seconds);
  if (EnemyController* still = controller.get()) {
    still->Stunned = false;
    still->Idleness = false;
  }
}

void EnemyStats::ShowEnemyDamage(float damage) {
  PrefabManager* prefabs = PrefabManager::Instance();
  ShowEnemyBockOrDamage(prefabs != nullptr ? prefabs->EnemyDamage.get() : nullptr, damage);
}

void EnemyStats::ShowEnemyBlock(float damage) {
  PrefabManager* prefabs = PrefabManager::Instance();
  ShowEnemyBockOrDamage(prefabs != nullptr ? prefabs->EnemyBlock.get() : nullptr, damage);
}

// Numbers and blocks differ only in the prefab passed in. A null prefab skips the pop-up but not
// the camera shake.
void EnemyStats::ShowEnemyBockOrDamage(GameObject* popUp, float damage) {
  if (popUp != nullptr) {
    GameObject& shown = engine().Instantiate(*popUp, PopUpPoint(), Quaternion::Identity());
    if (auto* mesh = shown.GetComponentInChildren<TextMesh>()) mesh->text = FloatText(damage);
    if (auto* flung = shown.GetComponent<Rigidbody2D>()) {
      Random& random = engine().random();
      const float angle = random.Range(-45.0f, 45.0f);
      // The random angle, up to 45 degrees either way, and the random force keep pop-ups from
      // quick successive hits from following one path.
      flung->AddForce(MathHelper::DegreeToVector2(angle, random.Range(200.0f, 300.0f)));
    }
  }
  ShakeCamera();
}

void EnemyStats::CreateCrystalCont() {
  PrefabManager* prefabs = PrefabManager::Instance();
  CreateCrystal(prefabs != nullptr ? prefabs->Crystal.get() : nullptr);
}

void EnemyStats::CreateCrystal(GameObject* crystal) {
  if (crystal != nullptr) engine().Instantiate(*crystal, PopUpPoint(), Quaternion::Identity());
}

// Zero health or less means the hit just shown was the last one. A blocked hit gets the small
// shake, because TakeDamage lets it through only while health is above 0.
void EnemyStats::ShakeCamera() {
  if (health.CurrentVal() > 0)
    SmallShake();
  else
    BigShake();
}

void EnemyStats::SmallShake() {
  if (Boss())
    CameraShakeHelper::Shake(0.5f, 10, 0.7f);
  else
    CameraShakeHelper::Shake(0.3f, 10, 0.5f);
}

void EnemyStats::BigShake() {
  if (Boss())
    CameraShakeHelper::Shake(3, 10, 2);
  else
    CameraShakeHelper::Shake(1.5f, 10, 1);
}

namespace {

const bool kRegistered = RegisterComponent<EnemyStats>("EnemyStats", [](auto& t) {
  using S = EnemyStats;
  t.template Base<BasicStats>();
  t.Field("StunTime", &S::StunTime);
  t.Field("ExtraStunTime", &S::ExtraStunTime);
  t.Field("EnemyDamageEffect", &S::EnemyDamageEffect);
  t.Field("EnemyDamageEffect2", &S::EnemyDamageEffect2);
  t.Field("Ottalkivanie", &S::Ottalkivanie);
  t.Field("BlockUdarov", &S::BlockUdarov);
  t.Field("player", &S::player);
  t.Field("controller", &S::controller);
  t.Field("healthCanvas", &S::healthCanvas);
  t.Field("normalTexture", &S::normalTexture);
  t.Field("DamageTexture", &S::DamageTexture);
  // The count is a private member, so it is exposed through its public getter.
  t.Property("initialBlockUdarov", &S::initialBlocks);
  t.Operation("MakeStunned", &S::MakeStunned);
  t.Operation("MakeExtraStunned", &S::MakeExtraStunned);
  t.Operation("ShowEnemyDamage", &S::ShowEnemyDamage);
  t.Operation("ShowEnemyBlock", &S::ShowEnemyBlock);
  t.Operation("CreateCrystalCont", &S::CreateCrystalCont);
  t.Operation("ShakeCamera", &S::ShakeCamera);
  t.Operation("SmallShake", &S::SmallShake);
  t.Operation("BigShake", &S::BigShake);
});

}  // namespace
}  // namespace fennec
