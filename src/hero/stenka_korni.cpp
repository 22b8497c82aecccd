/*
 * Sets the hero's velocity outright on each physics step he spends in the area, and turns the
 * climbing pose on and off.
 */
#include "hero/stenka_korni.h"

#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/reflection/reflect.h"

namespace fennec {
namespace {

// The animator is looked for upwards, since the shape in the area may sit on a child of the hero.
void ShowClimbing(Collider2D& hero, bool climbing) {
  if (auto* animator = hero.gameObject().GetComponentInParent<Animator>())
    animator->SetBool("Climb", climbing);
}

}  // namespace

void StenkaKorni::OnTriggerStay2D(Collider2D& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  Rigidbody2D* body = other.attachedRigidbody();
  if (body == nullptr) return;
  const Input* keys = engine().system<Input>();
  // W is asked first, so it wins when both keys are held.
  float v = kDrift;
  if (keys != nullptr && keys->GetKey(KeyCode::W))
    v = speed;
  else if (keys != nullptr && keys->GetKey(KeyCode::S))
    v = -speed;
  // Both parts are replaced, so no sideways speed survives and falling speed cannot build up while
  // he climbs.
  body->velocity = {0, v};
  ShowClimbing(other, true);
}

void StenkaKorni::OnTriggerExit2D(Collider2D& other) {
  if (other.gameObject().CompareTag("Player")) ShowClimbing(other, false);
}

namespace {

const bool kRegistered =
    RegisterComponent<StenkaKorni>("StenkaKorni", [](auto& t) { t.Field("speed", &StenkaKorni::speed); });

}  // namespace
}  // namespace fennec
