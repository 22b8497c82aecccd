/*
 * Plays a particle hint while the hero is inside the trigger: Start looks up the particles,
 * entering plays them and leaving stops them, and both do nothing when there are none.
 */
#include "mechanisms/just_do_it.h"

#include "platform/physics/collider_2d.h"
#include "platform/reflection/reflect.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"
#include "shared/find_in_children.h"

namespace fennec {

void JustDoIt::Start() {
  // When no such object is found, doItParticle keeps whatever level data gave it.
  if (GameObject* hint = FindInChildren(&gameObject(), "just_do_it"))
    doItParticle = hint->GetComponent<ParticleSystem>();
}

void JustDoIt::OnTriggerEnter2D(Collider2D& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  if (ParticleSystem* particles = doItParticle.get()) particles->Play();
}

void JustDoIt::OnTriggerExit2D(Collider2D& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  if (ParticleSystem* particles = doItParticle.get()) particles->Stop();
}

namespace {
const bool kRegistered = RegisterComponent<JustDoIt>(
    "JustDoIt", [](auto& t) { t.Field("doItParticle", &JustDoIt::doItParticle); });
}  // namespace
}  // namespace fennec
