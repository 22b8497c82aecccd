/*
 * Sets the hero's top speed to the wading value on entering and to the normal one on leaving, and
 * burns the pool away once it is lit. LightTheFire starts the Burn sequence, which shows the
 * flames, waits, fades the renderer and destroys the object.
 */
#include "mechanisms/oil.h"

#include "hero/fenech_character_controller.h"
#include "platform/core/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/reflection/reflect.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween_system.h"

namespace fennec {

void Oil::OnTriggerEnter2D(Collider2D& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  if (auto* c = other.gameObject().GetComponent<FenechCharacterController>())
    c->initialMaxSpeed = kWadingSpeed;
}

void Oil::OnTriggerExit2D(Collider2D& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  if (auto* c = other.gameObject().GetComponent<FenechCharacterController>())
    c->initialMaxSpeed = kNormalSpeed;
}

void Oil::LightTheFire() {
  if (isOnFire) return;
  // Set before the sequence starts and not cleared again, so a second hit during the burn cannot
  // start another.
  isOnFire = true;
  StartSequence(Burn());
}

Sequence Oil::Burn() {
  if (GameObject* f = fire.get()) {
    f->SetActive(true);
    if (auto* particles = f->GetComponent<ParticleSystem>()) particles->Play();
  }
  co_await WaitForSeconds(4);
  if (auto* r = GetComponent<Renderer>()) {
    if (auto* tweens = engine().system<TweenSystem>()) {
      tweens->To(*r, r->material.color.a, 0.0f, 1).SetClock(TweenClock::GameTime);
    }
  }
  // As long as the fade, so the pool goes only once transparent: 4 + 1 = 5 s after lighting.
  co_await WaitForSeconds(1);
  engine().Destroy(&gameObject());
}

namespace {

const bool kRegistered = RegisterComponent<Oil>("Oil", [](auto& t) {
  t.Field("fire", &Oil::fire);
  t.Operation("LightTheFire", &Oil::LightTheFire);
});

}  // namespace
}  // namespace fennec
