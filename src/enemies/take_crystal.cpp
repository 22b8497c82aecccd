/*
 * Polls a lever every frame and, on the first frame it reads as activated, sets off the crystal's
 * whole release at once. Each effect checks for its own object, so a missing crystal, sound or
 * hero skips that effect and leaves the others running.
 */
#include "enemies/take_crystal.h"

#include "mechanisms/activate_object.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/reflection/reflect.h"
#include "platform/render/lens_flare.h"
#include "platform/scene/game_object.h"
#include "shared/messages.h"

namespace fennec {

void TakeCrystal::Start() { player = engine().FindWithTag("Player"); }

void TakeCrystal::Update() {
  if (isOpen) return;
  const ActivateObject* lever = Activator.get();
  // With no lever assigned this stays false, and the crystal keeps waiting.
  canOpen = lever != nullptr && lever->activated;
  if (!canOpen) return;
  // Set before the effects, so the early return above keeps them from running again on the next
  // frame.
  isOpen = true;
  if (GameObject* crystal = Crystal.get()) {
    SendMessage(*crystal, "FadeOut");  // its fader
    if (auto* flare = crystal->GetComponentInChildren<LensFlare>()) flare->SetEnabled(false);
  }
  if (auto* sound = GetComponent<AudioSource>()) sound->Play();
  // The level scripts that wait on the crystal join it with their levels; what it brings
  // in is level data.
  if (GameObject* also = ActivateItToo.get()) also->SetActive(true);
  if (GameObject* hero = player.get()) {
    if (auto* animator = hero->GetComponent<Animator>()) animator->SetTrigger("TakeSmt");
  }
}

namespace {

const bool kRegistered = RegisterComponent<TakeCrystal>("TakeCrystal", [](auto& t) {
  using T = TakeCrystal;
  t.Field("Activator", &T::Activator);
  t.Field("isOpen", &T::isOpen);
  t.Field("canOpen", &T::canOpen);
  t.Field("player", &T::player);
  t.Field("Crystal", &T::Crystal);
  t.Field("ActivateItToo", &T::ActivateItToo);
});

}  // namespace
}  // namespace fennec
