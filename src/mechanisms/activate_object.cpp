/*
 * Turns what the hero or an enemy does at a lever, switch or zone into an activation. Each physics
 * step FixedUpdate records in isTouched whether the hero overlaps, and Update reads that flag
 * before it accepts a button press or a touch and hands over to Use. Use picks the single-use or
 * the repeatable path. Zones skip this polling: OnTriggerEnter2D calls the base's Activate itself.
 * Both ways end with the base's activated flag set, which also blocks a second single use.
 */
#include "mechanisms/activate_object.h"

#include <span>

#include "mechanisms/just_do_it.h"
#include "mechanisms/open_few_doors.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/reflection/reflect.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "shared/find_in_children.h"

namespace fennec {

void ActivateObject::Start() {
  ActivateObjectBase::Start();
  // A negative layer means the name is unknown; shifting by it would be undefined, so the filter
  // then keeps its default mask. Layer 8, for example, gives the mask 256.
  if (const int layer = layers::NameToLayer("Player"); layer >= 0) playerFilter.layerMask = {1u << layer};
  // The list is gathered once, so colliders added later are not tested. The first one found is
  // also the one that touches are tested against.
  std::vector<Collider2D*> own;
  gameObject().GetComponents(own);
  colliders.assign(own.begin(), own.end());
}

void ActivateObject::SilentActivate() {
  ActivateObjectBase::SilentActivate();
  EnableObjectCollider();
}

// Asks the physics world afresh on each call instead of counting enters and exits, so a hero who
// is moved away or a collider that is switched off leaves no stale contact. The layer filter
// narrows the search and the tag check decides.
bool ActivateObject::HeroInside() {
  auto* physics = engine().system<PhysicsWorld>();
  if (physics == nullptr) return false;
  for (const Ref<Collider2D>& ref : colliders) {
    const Collider2D* shape = ref.get();
    if (shape == nullptr || !shape->enabled()) continue;
    // The result buffer holds four shapes and is reused for each collider, so only the first n
    // entries belong to this query.
    const int n = physics->OverlapCollider(*shape, playerFilter, std::span(colliderResults));
    for (int i = 0; i < n; ++i) {
      if (colliderResults[static_cast<size_t>(i)]->gameObject().CompareTag("Player")) return true;
    }
  }
  return false;
}

void ActivateObject::FixedUpdate() { isTouched = HeroInside(); }

// Counts only touches that began this frame, so a finger held down gives one use, not one per
// frame. The screen point is turned into a world point and its z is dropped for the 2D test.
bool ActivateObject::TouchedThisFrame() const {
  const auto* input = engine().system<Input>();
  const Collider2D* first = colliders.empty() ? nullptr : colliders.front().get();
  const Camera* camera = Camera::main(engine());
  if (input == nullptr || first == nullptr || camera == nullptr) return false;
  for (int i = 0; i < input->touchCount(); ++i) {
    const Input::Touch& touch = input->GetTouch(i);
    if (touch.phase != Input::TouchPhase::Began) continue;
    const Vector3 at = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
    if (first->OverlapPoint({at.x, at.y})) return true;
  }
  return false;
}

void ActivateObject::Update() {
  // A zone for the hero takes no button, and a used single-use lever stops here. A repeatable one
  // passes even while activated is true.
  if (ActivateOnEnter || !isTouched || (activated && !CanActivateFewTimes)) return;
  const auto* input = engine().system<VirtualInput>();
  if ((input != nullptr && input->GetButtonDown("Activate")) || TouchedThisFrame()) Use();
}

void ActivateObject::Use() {
  if (CanActivateFewTimes) {
    UseAgain();
  } else if (!activated) {
    UseOnce();
  }
}

void ActivateObject::UseOnce() {
  // Activate sets the flag, so the next call to Use finds the lever spent.
  Activate();
  // The usage hint has done its job: its particles stop and the component goes off.
  if (auto* hint = GetComponent<JustDoIt>()) {
    if (ParticleSystem* particles = hint->doItParticle.get()) particles->Stop();
    hint->SetEnabled(false);
  }
  EnableObjectCollider();
  ShowArrow();
  if (auto* sound = GetComponent<AudioSource>()) sound->Play();
}

// A repeatable switch stays usable: its flag comes on for the watchers, and each use
// flips the lever and fires the switch's own effect again.
void ActivateObject::UseAgain() {
  // The state is chosen from the position before the flip: at 1 it plays "Richag" and number
  // becomes 2, at 2 it plays "RichagMirror" and number returns to 1.
  if (GameObject* point = FindInChildren(&gameObject(), "point")) {
    if (auto* animator = point->GetComponent<Animator>())
      animator->Play(number == 1 ? "Richag" : "RichagMirror");
  }
  number = number == 1 ? 2 : 1;
  if (auto* sound = GetComponent<AudioSource>()) sound->Play();
  if (GameObject* gears = FindInChildren(&gameObject(), "shesterni")) {
    if (auto* animation = gears->GetComponent<Animation>()) animation->Play();
  }
  // The flag is set here because this path does not go through Activate, and so starts no camera
  // trip of its own either.
  activated = true;
  if (OpenOrClose) {
    if (auto* doors = GetComponent<OpenFewDoors>()) doors->OpenDoors();
  }
}

// A zone fires once: its box goes off with it, and a zone without one (a circle) is
// held by its flag, so that walking in again replays no camera trip.
void ActivateObject::OnTriggerEnter2D(Collider2D& other) {
  if (activated) return;
  const GameObject& who = other.gameObject();
  if (ActivateOnEnter && who.CompareTag("Player")) {
    Activate();
    ShowArrow();
    SwitchOffBox();
  } else if (ActivateOnEnemyEnter && who.CompareTag("Enemy")) {
    Activate();
    SwitchOffBox();
  }
}

void ActivateObject::EnableObjectCollider() {
  if (GameObject* target = enableObject.get()) {
    if (auto* box = target->GetComponent<BoxCollider2D>()) box->SetEnabled(true);
  }
}

void ActivateObject::ShowArrow() {
  if (GameObject* arrow = ActivateArrow.get()) arrow->SetActive(true);
}

void ActivateObject::SwitchOffBox() {
  if (auto* box = GetComponent<BoxCollider2D>()) box->SetEnabled(false);
}

namespace {

const bool kRegistered = RegisterComponent<ActivateObject>("ActivateObject", [](auto& t) {
  using A = ActivateObject;
  // The base's fields are registered through its own entry, so only the additions are listed here.
  t.template Base<ActivateObjectBase>();
  t.Field("isTouched", &A::isTouched);
  t.Field("colliders", &A::colliders);
  t.Field("CanActivateFewTimes", &A::CanActivateFewTimes);
  t.Field("ActivateArrow", &A::ActivateArrow);
  t.Field("enableObject", &A::enableObject);
  t.Field("OpenOrClose", &A::OpenOrClose);
  t.Field("ActivateOnEnter", &A::ActivateOnEnter);
  t.Field("ActivateOnEnemyEnter", &A::ActivateOnEnemyEnter);
  t.Field("number", &A::number);
  t.Operation("Use", &A::Use);
});

}  // namespace
}  // namespace fennec
