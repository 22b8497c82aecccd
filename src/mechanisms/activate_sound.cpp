/*
 * Switches a machine's animator and sound by the hero's distance, measured anew each frame. Start
 * looks the hero's body up once, and Update compares its centre of mass with this object's
 * position.
 */
#include "mechanisms/activate_sound.h"

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/reflection/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace fennec {

void ActivateSound::Start() {
  if (GameObject* hero = engine().FindWithTag("Player")) playerRB = hero->GetComponent<Rigidbody2D>();
}

void ActivateSound::Update() {
  const Rigidbody2D* body = playerRB.get();
  // With no hero body this stays false, so the machine rests.
  bool near = false;
  if (body != nullptr) {
    const Vector3 here = transform().position();
    // Depth is ignored and the limit itself counts: at the default 25, a hero exactly 25 m away
    // keeps it running.
    near = Vector2::Distance(body->worldCenterOfMass(), {here.x, here.y}) <= sightRange;
  }
  if (auto* animator = GetComponent<Animator>()) animator->SetEnabled(near);
  if (auto* sound = GetComponent<AudioSource>()) sound->SetEnabled(near);
}

namespace {

const bool kRegistered = RegisterComponent<ActivateSound>("ActivateSound", [](auto& t) {
  t.Field("playerRB", &ActivateSound::playerRB);
  t.Field("sightRange", &ActivateSound::sightRange);
});

}  // namespace
}  // namespace fennec
