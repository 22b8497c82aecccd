#include "enemies/dropped_item_text.h"

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/reflection/reflect.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace fennec {

void DroppedItemText::Start() {
  random = engine().random().Range(5.0f, 10.0f);
  mesh_ = gameObject().GetComponentInChildren<TextMesh>();
  if (Renderer* mesh = mesh_.get()) {
    mesh->sortingLayerName = "Obsticle";
    mesh->sortingOrder = kSortingOrder;
    a0_ = mesh->material.color.a;
  }
}

void DroppedItemText::Update() {
  t_ += time().deltaTime / 2;
  if (Renderer* mesh = mesh_.get()) mesh->material.color.a = Mathf::Lerp(a0_, 0, t_);
  Transform& t = transform();
  t.SetPosition(t.position() + t.rotation() * Vector3{0, t_ / random, 0});
  if (t_ >= 1 && !gameObject().destroyQueued()) engine().Destroy(&gameObject());
}

namespace {

const bool kRegistered = RegisterComponent<DroppedItemText>(
    "DroppedItemText", [](auto& t) { t.Field("random", &DroppedItemText::random); });

}  // namespace
}  // namespace fennec
