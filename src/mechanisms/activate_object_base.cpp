/*
 * Carries out switching on and off for activators, and runs the camera trip that shows the result.
 * Activate plays the lever, gears and target effects, starts the trip and sets the flag;
 * SilentActivate sets the flag without a trip. The trip is a sequence, Show, which holds the hero,
 * moves the camera and finishes in EndTrip. OnDisable ends in EndTrip too, so the hero and the
 * camera are released in one place. The references it works on are found in Start.
 */
#include "mechanisms/activate_object_base.h"

#include "camera/camera_2d_follow.h"
#include "hero/fenech_character_controller.h"
#include "hero/fenech_stats.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/reflection/reflect.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/sequence/sequence.h"
#include "shared/find_in_children.h"

namespace fennec {
namespace {

// The child or its animator may be absent; the activator then switches without a moving lever.
void PlayLever(GameObject& activator, const char* state) {
  if (GameObject* point = FindInChildren(&activator, "point")) {
    if (auto* animator = point->GetComponent<Animator>()) animator->Play(state);
  }
}

void TurnGears(GameObject& activator) {
  if (GameObject* gears = FindInChildren(&activator, "shesterni")) {
    if (auto* animation = gears->GetComponent<Animation>()) animation->Play();
  }
}

// The target's own show: its animator's "Active" and its particles.
void LightTarget(GameObject& target) {
  if (auto* animator = target.GetComponent<Animator>()) animator->SetBool("Active", true);
  if (auto* particles = target.GetComponent<ParticleSystem>()) particles->Play();
}

}  // namespace

// A derived class that overrides Start has to call this one, or the trip has no camera to move and
// no hero to hold.
void ActivateObjectBase::Start() {
  mainCamera = engine().Find("MainCamera");
  if (GameObject* camera = mainCamera.get()) cameraFollow = camera->GetComponent<Camera2DFollow>();
  player = engine().FindWithTag("Player");
}

void ActivateObjectBase::Activate() {
  PlayLever(gameObject(), "Richag");
  TurnGears(gameObject());
  // An opened chest cannot be used again.
  if (FindInChildren(&gameObject(), "chest") != nullptr) {
    if (auto* circle = GetComponent<CircleCollider2D>()) circle->SetEnabled(false);
  }
  if (auto* animator = GetComponent<Animator>()) animator->SetTrigger("Open");
  if (GameObject* target = WhaToShow.get()) {
    if (auto* animator = target->GetComponent<Animator>()) animator->SetBool("Active", true);
    if (auto* particles = target->GetComponent<ParticleSystem>()) {
      // A portal's swirl goes out and its sign can be read from then on.
      if (target->name() == "Portal") {
        particles->Stop();
        if (GameObject* text = FindInChildren(target, "ActivateText")) {
          if (auto* box = text->GetComponent<BoxCollider2D>()) box->SetEnabled(true);
        }
      } else {
        particles->Play();
      }
    }
    StartCameraTrip();
  }
  activated = true;
}

void ActivateObjectBase::SilentActivate() {
  // Nothing here touches the hero or the camera, so it can run while a level is being put back.
  PlayLever(gameObject(), "Richag");
  TurnGears(gameObject());
  if (GameObject* target = WhaToShow.get()) LightTarget(*target);
  activated = true;
}

void ActivateObjectBase::Deactivate() {
  activated = false;
  PlayLever(gameObject(), "RichagMirror");
  TurnGears(gameObject());
}

// A second trip while one runs takes over from it: the hero stays held, and the camera
// goes on to the newest target.
void ActivateObjectBase::StartCameraTrip() {
  // Without a target there is nothing to look at, and the hero must not be frozen for it.
  if (WhaToShow.get() == nullptr) return;
  // The old sequence has to stop first, or its EndTrip would free the hero in the middle of the
  // new trip. If a second trip starts 1.5 s into the first, the first would end at 3 s while the
  // second runs until 4.5 s.
  if (showing_) StopSequence(trip_);
  trip_ = StartSequence(Show());
}

// With the default stay the hero is held for 1 + 2 = 3 s; with WithoutDelay only the 1 s lead
// remains, and the follower is switched back on right after the camera moves.
Sequence ActivateObjectBase::Show() {
  showing_ = true;
  SetHeroHeld(true);
  co_await WaitForSeconds(kTripLead);
  // The follower goes off before the move, since it would otherwise pull the camera back to the
  // hero.
  if (Camera2DFollow* follower = cameraFollow.get()) follower->SetEnabled(false);
  if (GameObject* camera = mainCamera.get()) {
    mainCameraPos = camera->transform().position();
    // The target is looked up again after the wait, as it may have gone in the meantime; the
    // camera then stays where it is.
    if (const GameObject* target = WhaToShow.get()) {
      const Vector3 at = target->transform().position();
      camera->transform().SetPosition({at.x, at.y, mainCameraPos.z});
    }
  }
  if (!WithoutDelay) co_await WaitForSeconds(kTripStay);
  EndTrip();
}

// Clears the trip's state before releasing anything. It is reached from inside the sequence at its
// normal end, so it does not stop the sequence itself; OnDisable does that first.
void ActivateObjectBase::EndTrip() {
  showing_ = false;
  trip_ = {};
  SetHeroHeld(false);
  if (Camera2DFollow* follower = cameraFollow.get()) follower->SetEnabled(true);
}

// Writes both states outright and keeps no count of holders, so the latest call decides whatever
// set them before.
void ActivateObjectBase::SetHeroHeld(bool held) {
  GameObject* hero = player.get();
  if (hero == nullptr) return;
  if (auto* stats = hero->GetComponent<FenechStats>()) stats->Immortal = held;
  if (auto* controller = hero->GetComponent<FenechCharacterController>()) controller->SetFreezed(held);
}

void ActivateObjectBase::OnDisable() {
  // An idle activator must leave the hero alone: EndTrip would otherwise clear an immortality or a
  // freeze that something else had set.
  if (!showing_) return;
  StopSequence(trip_);
  EndTrip();
}

namespace {

const bool kRegistered = RegisterComponent<ActivateObjectBase>("ActivateObjectBase", [](auto& t) {
  using A = ActivateObjectBase;
  t.Field("activated", &A::activated);
  t.Field("WithoutDelay", &A::WithoutDelay);
  t.Field("WhaToShow", &A::WhaToShow);
  t.Field("cameraFollow", &A::cameraFollow);
  t.Field("mainCamera", &A::mainCamera);
  t.Field("mainCameraPos", &A::mainCameraPos);
  t.Field("player", &A::player);
  t.Property("showing", &A::showing);
  t.Operation("Activate", &A::Activate);
  t.Operation("SilentActivate", &A::SilentActivate);
  t.Operation("Deactivate", &A::Deactivate);
});

}  // namespace
}  // namespace fennec
