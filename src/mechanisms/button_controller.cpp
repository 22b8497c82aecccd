/*
 * Locks a stone and lights its marker when its plate is down, checking each frame until that has
 * happened once. The plate's flag is only read here.
 */
#include "mechanisms/button_controller.h"

#include "mechanisms/activate_button.h"
#include "platform/animation/animator.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/reflection/reflect.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"

namespace fennec {

void ButtonController::Update() {
  if (isOpen) return;
  const ActivateButton* plate = Activators.get();
  canOpen = plate == nullptr || plate->activated;
  GameObject* marker = ps.get();
  // The marker is required as well: without one the stone is never locked, even with its plate
  // down.
  if (!canOpen || marker == nullptr) return;
  // This replaces the body's whole set of constraints, so earlier ones are not kept.
  if (auto* body = GetComponent<Rigidbody2D>()) body->constraints = kLocked;
  if (auto* animator = marker->GetComponent<Animator>()) animator->SetBool("Active", true);
  if (auto* particles = marker->GetComponent<ParticleSystem>()) particles->Play();
  isOpen = true;
}

namespace {

const bool kRegistered = RegisterComponent<ButtonController>("ButtonController", [](auto& t) {
  using B = ButtonController;
  t.Field("Activators", &B::Activators);
  t.Field("isOpen", &B::isOpen);
  t.Field("canOpen", &B::canOpen);
  t.Field("ps", &B::ps);
  t.Field("Id", &B::Id);
});

}  // namespace
}  // namespace fennec
