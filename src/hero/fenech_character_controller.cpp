#include "hero/fenech_character_controller.h"

#include <vector>

#include "hero/fenech_stats.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/reflection/reflect.h"
#include "platform/render/renderer.h"
#include "shared/find_in_children.h"

namespace fennec {
namespace {

// The tints of a slow-down (0, 185, 255) and of the normal look (108, 91, 68).
constexpr Color kSlowedEmission{0, 0.7254902f, 1, 0};
constexpr Color kNormalEmission{0.4235294f, 0.3568628f, 0.2666667f, 0};

}  // namespace

void FenechCharacterController::Start() {
  if (GameObject* body = FindInChildren(&gameObject(), "PlayerObject"))
    playerRenderer = body->GetComponent<Renderer>();
  std::vector<AudioSource*> sources;
  gameObject().GetComponents(sources);
  Ref<AudioSource>* slots[] = {&runSound, &jumpSound, &hurtSound, &deathSound, &landingSound};
  for (size_t i = 0; i < 5; ++i) {
    if (i + 1 < sources.size()) *slots[i] = sources[i + 1];
  }
  animator = GetComponent<Animator>();
  m_rigidbody2D = GetComponent<Rigidbody2D>();
  stats = GetComponent<FenechStats>();
  initialMaxSpeed = m_MaxSpeed;
}

void FenechCharacterController::SlowDown(float time) {
  SlowedDown = true;
  if (Renderer* r = playerRenderer.get()) r->material.SetColor("_EmissionColor", kSlowedEmission);
  DecreaseSpeed(kSlowDownRatio);
  StartSequence(ReturnToNormalSpeed(time));
}

void FenechCharacterController::DecreaseSpeed(float ratio) {
  if (Animator* a = animator.get()) a->speed = ratio;
  m_MaxSpeed = initialMaxSpeed * ratio;
}

Sequence FenechCharacterController::ReturnToNormalSpeed(float time) {
  co_await WaitForSeconds(time);
  if (Animator* a = animator.get()) a->speed = 1;
  m_MaxSpeed = initialMaxSpeed;
  if (Renderer* r = playerRenderer.get()) r->material.SetColor("_EmissionColor", kNormalEmission);
  SlowedDown = false;
}

namespace {

const bool kRegistered =
    RegisterComponent<FenechCharacterController>("FenechCharacterController", [](auto& t) {
      using C = FenechCharacterController;
      t.Field("m_MaxSpeed", &C::m_MaxSpeed);
      t.Field("initialMaxSpeed", &C::initialMaxSpeed);
      t.Field("animator", &C::animator);
      t.Field("m_rigidbody2D", &C::m_rigidbody2D);
      t.Field("stats", &C::stats);
      t.Field("m_FacingRight", &C::m_FacingRight);
      t.Field("Stunned", &C::Stunned);
      t.Field("ExtraDamaged", &C::ExtraDamaged);
      t.Field("SlowedDown", &C::SlowedDown);
      t.Field("playerRenderer", &C::playerRenderer);
      t.Property("FacingRight", &C::FacingRight);
      t.Operation("SlowDown", &C::SlowDown);
      t.Operation("DecreaseSpeed", &C::DecreaseSpeed);
    });

}  // namespace
}  // namespace fennec
