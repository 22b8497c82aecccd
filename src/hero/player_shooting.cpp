/*
 * Turns a held button into spaced, paid shots. Update refreshes the on-screen button and calls
 * Shot when the hero may act; Shot takes the energy at once and starts two sequences side by side,
 * Shooting for the delayed bullet and Reloading for the cooldown. isShooting links them: Shot sets
 * it, Reloading clears it, and until then further calls do nothing.
 */
#include "hero/player_shooting.h"

#include <cmath>

#include "combat/damage.h"
#include "enemies/bullet.h"
#include "hero/fenech_character_controller.h"
#include "hero/fenech_stats.h"
#include "hero/mobile_control_rig.h"
#include "menus/pause.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/reflection/reflect.h"
#include "platform/ui/button.h"

namespace fennec {

void PlayerShooting::Start() {
  animator = GetComponent<Animator>();
  controller = GetComponent<FenechCharacterController>();
  fenechStats = GetComponent<FenechStats>();
}

void PlayerShooting::Update() {
  ProcessRangeAttackButtonEnabled();
  const auto* input = engine().system<VirtualInput>();
  if (MayAct() && input != nullptr && input->GetButton("Fire3")) Shot();
}

// A missing controller or pause menu does not stand in the way of a shot, but missing stats do,
// since nothing could then pay for it.
bool PlayerShooting::MayAct() const {
  const FenechCharacterController* hero = controller.get();
  if (hero != nullptr && (hero->Freezed() || hero->Stunned)) return false;
  const Pause* pause = Pause::Current.get();
  if (pause != nullptr && pause->isPaused) return false;
  const FenechStats* stats = fenechStats.get();
  return stats != nullptr && stats->isAlive();
}

// The button follows the energy alone, so neither the cooldown nor a pause changes it here.
void PlayerShooting::ProcessRangeAttackButtonEnabled() {
  const MobileControlRig* rig = MobileControlRig::Current.get();
  GameObject* rangeAttack = rig != nullptr ? rig->RangeAttack.get() : nullptr;
  auto* button = rangeAttack != nullptr ? rangeAttack->GetComponent<Button>() : nullptr;
  if (button == nullptr) return;
  const FenechStats* stats = fenechStats.get();
  button->interactable = stats != nullptr && stats->HasEnoughEnergy(takesEnergy);
}

void PlayerShooting::Shot() {
  FenechStats* stats = fenechStats.get();
  // Update calls this on every frame the input is held, so this guard is what spaces the shots.
  if (isShooting || stats == nullptr || !stats->HasEnoughEnergy(takesEnergy)) return;
  const FenechCharacterController* hero = controller.get();
  facingRight = hero == nullptr || hero->FacingRight();
  stats->UseEnergy(takesEnergy);
  bullet = facingRight ? bulletRight : bulletLeft;
  // The shot keeps the side and the template of its own press, whatever a later one
  // chooses while it is cast.
  StartSequence(Shooting(facingRight, bullet));
  // The cooldown runs from the press, not from the launch: with a rate of 0.5 and an offset of 1,
  // a second cast can begin half a second before the first bullet appears.
  StartSequence(Reloading());
  isShooting = true;
  if (Animator* a = animator.get()) a->SetTrigger("MagicAttack");
}

Sequence PlayerShooting::Shooting(bool toTheRight, Ref<GameObject> shotTemplate) {
  co_await WaitForSeconds(shootingOffset);
  // The absolute value drops the sign left by the shot before: 0.5 becomes -0.5 for a left shot
  // and 0.5 again for the next right one.
  AddCoord.x = toTheRight ? std::abs(AddCoord.x) : -std::abs(AddCoord.x);
  const GameObject* original = shotTemplate.get();
  if (original == nullptr) co_return;
  // The position is the hero's after the cast, so the bullet leaves from where he has moved to,
  // though its side is still that of the press.
  GameObject& shot =
      engine().Instantiate(*original, transform().position() + AddCoord, original->transform().rotation());
  shotBullet = &shot;
  if (auto* body = shot.GetComponent<Rigidbody2D>())
    body->velocity = {toTheRight ? bulletSpeed.x : -bulletSpeed.x, bulletSpeed.y};
  const auto j = static_cast<float>(engine().random().Range(-1, 2));
  if (auto* damage = shot.GetComponent<Damage>()) {
    if (const FenechStats* stats = fenechStats.get()) {
      // One roll goes into both numbers, so the damage shown stays in step with the damage dealt.
      damage->damage = stats->FenechMagicDamageToApply() + j;
      damage->damageToShow = stats->FenechMagicDamageToShow() + j;
    }
  }
  if (auto* flight = shot.GetComponent<Bullet>()) flight->DestroyAfterLifeTime(lifetime);
}

Sequence PlayerShooting::Reloading() {
  co_await WaitForSeconds(shootingRate);
  isShooting = false;
  if (Animator* a = animator.get()) a->SetBool("isShooting", false);
}

namespace {

const bool kRegistered = RegisterComponent<PlayerShooting>("PlayerShooting", [](auto& t) {
  using P = PlayerShooting;
  t.Field("bulletLeft", &P::bulletLeft);
  t.Field("bulletRight", &P::bulletRight);
  t.Field("bullet", &P::bullet);
  t.Field("shootingRate", &P::shootingRate);
  t.Field("shootingOffset", &P::shootingOffset);
  t.Field("lifetime", &P::lifetime);
  t.Field("bulletSpeed", &P::bulletSpeed);
  t.Field("AddCoord", &P::AddCoord);
  t.Field("takesEnergy", &P::takesEnergy);
  t.Field("isShooting", &P::isShooting);
  t.Field("animator", &P::animator);
  t.Field("controller", &P::controller);
  t.Field("fenechStats", &P::fenechStats);
  t.Field("shotBullet", &P::shotBullet);
  t.Field("facingRight", &P::facingRight);
  t.WritesParameter("MagicAttack", AnimatorParameterType::Trigger);
  t.WritesParameter("isShooting", AnimatorParameterType::Bool);
});

}  // namespace
}  // namespace fennec
