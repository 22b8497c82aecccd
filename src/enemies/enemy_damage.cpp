/*
 * Fades a pop-up's picture and text together, then destroys its object. Start caches both
 * renderers and the picture's starting alpha; Update advances one clock that drives both the fade
 * and the end.
 */
#include "enemies/enemy_damage.h"

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/reflection/reflect.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "shared/find_in_children.h"

namespace fennec {

void EnemyDamage::Start() {
  if (GameObject* label = FindInChildren(&gameObject(), "Text")) {
    if (auto* mesh = label->GetComponent<Renderer>()) {
      mesh->sortingLayerName = "Forground";
      mesh->sortingOrder = kSortingOrder;
    }
  }
  picture_ = GetComponent<SpriteRenderer>();
  if (const Renderer* p = picture_.get()) a0_ = p->material.color.a;
  text_ = gameObject().GetComponentInChildren<TextMesh>();
}

void EnemyDamage::Update() {
  t_ += time().deltaTime / 2;
  if (t_ >= kLifetime) {
    if (!gameObject().destroyQueued()) engine().Destroy(&gameObject());
    return;
  }
  // Both parts take white and the picture's alpha, whatever their own colours were: with a0_ at
  // 0.8, one second in t_ is 0.5 and alpha 0.4.
  const Color faded{1, 1, 1, Mathf::Lerp(a0_, 0, t_)};
  if (Renderer* p = picture_.get()) p->material.color = faded;
  if (Renderer* m = text_.get()) m->material.color = faded;
}

namespace {

const bool kRegistered = RegisterComponent<EnemyDamage>("EnemyDamage", [](auto&) {});

}  // namespace
}  // namespace fennec
