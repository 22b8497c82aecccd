/*
 * Opens a door when its activators are all on, by polling them each frame, and resets them when it
 * closes. Update starts the delayed OpenSoon, which calls Open; Open and Close can also be called
 * directly. isOpen guards the polling, so it is raised before the delay.
 */
#include "mechanisms/door_controller.h"

#include "mechanisms/activate_object_base.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/reflection/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/sequence/sequence.h"
#include "shared/find_in_children.h"

namespace fennec {

// Empty entries are skipped and an empty list passes: on, empty, on gives true, while on, off
// gives false.
bool DoorController::AllOn() const {
  for (const Ref<ActivateObjectBase>& ref : Activators) {
    const ActivateObjectBase* activator = ref.get();
    if (activator != nullptr && !activator->activated) return false;
  }
  return true;
}

void DoorController::Update() {
  if (isOpen || canOpenorClose) return;
  canOpen = AllOn();
  if (!canOpen) return;
  // Without this, each frame of the one-second delay would start another opening.
  isOpen = true;
  StartSequence(OpenSoon());
}

Sequence DoorController::OpenSoon() {
  co_await WaitForSeconds(kOpenDelay);
  Open();
}

void DoorController::Open() {
  if (auto* animation = GetComponent<Animation>()) animation->Play();
  if (GameObject* leaf = FindInChildren(&gameObject(), "Stvor1")) {
    // A leaf hangs still until its body is simulated; then physics takes it.
    if (auto* body = leaf->GetComponent<Rigidbody2D>()) body->simulated = true;
    // Only the first leaf drops the door's own box, since the box would still bar the way; the
    // second leaf merely falls.
    if (auto* box = GetComponent<BoxCollider2D>()) box->SetEnabled(false);
  }
  if (GameObject* leaf = FindInChildren(&gameObject(), "Stvor2")) {
    if (auto* body = leaf->GetComponent<Rigidbody2D>()) body->simulated = true;
  }
  isOpen = true;
  if (auto* sound = GetComponent<AudioSource>()) sound->Play();
}

void DoorController::Close() {
  for (const Ref<ActivateObjectBase>& ref : Activators) {
    // The activators must go off with the door, or the next Update would find them all on and open
    // it again.
    if (ActivateObjectBase* activator = ref.get()) activator->Deactivate();
  }
  isOpen = false;
}

namespace {

const bool kRegistered = RegisterComponent<DoorController>("DoorController", [](auto& t) {
  using D = DoorController;
  t.Field("Activators", &D::Activators);
  t.Field("isOpen", &D::isOpen);
  t.Field("canOpenorClose", &D::canOpenorClose);
  t.Operation("Open", &D::Open);
  t.Operation("Close", &D::Close);
});

}  // namespace
}  // namespace fennec
