#include "mechanisms/activate_object.h"

#include <span>

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/reflection/reflect.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "shared/find_in_children.h"

namespace fennec {

// What both paths leave behind: the lever turned, the activator's own animation opened
// and the target shown.
void ActivateObject::ShowEndState() {
  if (GameObject* point = FindInChildren(&gameObject(), "point")) {
    if (auto* animator = point->GetComponent<Animator>()) animator->Play("Richag");
  }
  if (auto* animator = GetComponent<Animator>()) animator->SetTrigger("Open");
  if (GameObject* target = WhaToShow.get()) {
    if (auto* animator = target->GetComponent<Animator>()) animator->SetBool("Active", true);
    if (auto* particles = target->GetComponent<ParticleSystem>()) particles->Play();
  }
}

void ActivateObject::CloseChest() {
  if (FindInChildren(&gameObject(), "chest") == nullptr) return;
  if (auto* circle = GetComponent<CircleCollider2D>()) circle->SetEnabled(false);
}

void ActivateObject::Activate() {
  ShowEndState();
  CloseChest();
  activated = true;
}

void ActivateObject::SilentActivate() {
  ShowEndState();
  CloseChest();
  if (GameObject* target = enableObject.get()) {
    if (auto* box = target->GetComponent<BoxCollider2D>()) box->SetEnabled(true);
  }
  activated = true;
}

void ActivateObject::Start() {
  if (const int layer = layers::NameToLayer("Player"); layer >= 0) playerFilter_.layerMask = {1u << layer};
  std::vector<Collider2D*> own;
  gameObject().GetComponents(own);
  colliders_.assign(own.begin(), own.end());
}

bool ActivateObject::HeroInside() {
  auto* physics = engine().system<PhysicsWorld>();
  if (physics == nullptr) return false;
  for (const Ref<Collider2D>& ref : colliders_) {
    const Collider2D* shape = ref.get();
    if (shape == nullptr || !shape->enabled()) continue;
    const int n = physics->OverlapCollider(*shape, playerFilter_, std::span(colliderResults_));
    for (int i = 0; i < n; ++i) {
      if (colliderResults_[i]->gameObject().CompareTag("Player")) return true;
    }
  }
  return false;
}

void ActivateObject::FixedUpdate() { isTouched = !activated && HeroInside(); }

void ActivateObject::Update() {
  if (activated || !isTouched) return;
  const auto* input = engine().system<VirtualInput>();
  if (input == nullptr || !input->GetButtonDown("Activate")) return;
  Activate();
  if (auto* sound = GetComponent<AudioSource>()) sound->Play();
}

namespace {

const bool kRegistered = RegisterComponent<ActivateObject>("ActivateObject", [](auto& t) {
  using A = ActivateObject;
  t.Field("activated", &A::activated);
  t.Field("isTouched", &A::isTouched);
  t.Field("WhaToShow", &A::WhaToShow);
  t.Field("enableObject", &A::enableObject);
  t.Operation("Activate", &A::Activate);
  t.Operation("SilentActivate", &A::SilentActivate);
});

}  // namespace
}  // namespace fennec
