/*
 * Lets the hero drop through the platform and makes it solid again behind him. FixedUpdate
 * measures isTouched once per physics step; Update reads it each frame and switches the shapes off
 * when he is there and presses down. FixedUpdate switches them back on once it finds nobody.
 */
#include "hero/swipe_down.h"

#include "platform/core/engine.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/collider_2d.h"
#include "platform/reflection/reflect.h"
#include "platform/scene/scene.h"

namespace fennec {

void SwipeDown::Start() {
  std::vector<Collider2D*> own;
  gameObject().GetComponents(own);
  colliders.assign(own.begin(), own.end());
  // Without a layer of that name the mask stays empty; with it, a single bit is set: layer 8 would
  // give 1 << 8 = 256.
  playerFilter.layerMask = LayerMask{0};
  if (const int player = layers::NameToLayer("Player"); player >= 0)
    playerFilter.layerMask.value = 1u << player;
}

void SwipeDown::SetCollidersEnabled(bool enabled) {
  collidersEnabled = enabled;
  for (const Ref<Collider2D>& shape : colliders) {
    if (Collider2D* c = shape.get(); c != nullptr && !c->isTrigger) c->SetEnabled(enabled);
  }
}

bool SwipeDown::Touched(Collider2D& shape) {
  // A switched-off shape touches nothing: what matters then is whether the hero is
  // still where the shape would be.
  const int n = shape.isActiveAndEnabled() ? shape.Overlap(playerFilter, colliderResults)
                                           : shape.OverlapShapeBounds(playerFilter, colliderResults);
  return n > 0;
}

void SwipeDown::FixedUpdate() {
  isTouched = false;
  for (const Ref<Collider2D>& shape : colliders) {
    if (Collider2D* c = shape.get(); c != nullptr && Touched(*c)) {
      isTouched = true;
      break;
    }
  }
  // This also ends a switch-off made from outside through CollidersEnabled, at the first step that
  // finds nobody there.
  if (!isTouched && !collidersEnabled) SetCollidersEnabled(true);
}

void SwipeDown::Update() {
  if (!isTouched || !collidersEnabled) return;
  if (auto* input = engine().system<VirtualInput>(); input != nullptr && input->GetAxis("Vertical") < 0)
    SetCollidersEnabled(false);
}

namespace {

const bool kRegistered = RegisterComponent<SwipeDown>("SwipeDown", [](auto& t) {
  t.Field("isTouched", &SwipeDown::isTouched);
  t.Property("CollidersEnabled", &SwipeDown::CollidersEnabled, &SwipeDown::SetCollidersEnabled);
});

}  // namespace
}  // namespace fennec
