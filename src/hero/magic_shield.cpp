/*
 * Breaks the shield when a fitting shot hits it and lets it return later. TakeDamage filters the
 * hits and starts Flicker, which blinks the three layers found by Start and then scales the shield
 * itself to nothing. The two ways meet in origScale: a flicker notes the scale there, and Activate
 * restores it.
 */
#include "hero/magic_shield.h"

#include "combat/damage.h"
#include "enemies/bullet.h"
#include "platform/reflection/reflect.h"
#include "shared/find_in_children.h"

namespace fennec {
namespace {

void SetScale(GameObject* o, Vector3 scale) {
  if (o != nullptr) o->transform().SetLocalScale(scale);
}

}  // namespace

void MagicShield::Start() {
  origScale = transform().localScale();
  shit1 = FindInChildren(&gameObject(), "shit1");
  shit2 = FindInChildren(&gameObject(), "shit2");
  shit3 = FindInChildren(&gameObject(), "shit3");
}

void MagicShield::TakeDamage(GameObject* from) {
  if (from == nullptr) return;
  auto* bullet = from->GetComponent<Bullet>();
  const auto* damage = from->GetComponent<Damage>();
  if (bullet == nullptr || damage == nullptr || !damage->toEnemy) return;
  bullet->DestroyBullet();
  StartSequence(Flicker(transform().localScale()));
}

Sequence MagicShield::Flicker(Vector3 scale) {
  origScale = scale;
  co_await WaitForSeconds(kFlickerStep);
  // Five dark and five lit phases: with the wait before them that makes 1 + 5 + 4 waits of 0.1 s,
  // one second in all, because the last lit phase is not waited out.
  for (int i = 0; i < kFlickers; ++i) {
    for (GameObject* layer : {shit1.get(), shit2.get(), shit3.get()}) SetScale(layer, {0, 0, 0});
    co_await WaitForSeconds(kFlickerStep);
    ShowLayers();
    if (i + 1 < kFlickers) co_await WaitForSeconds(kFlickerStep);
  }
  // Only the shield's own scale goes to zero. The layers have just been shown again, so Activate
  // has no need to touch them.
  transform().SetLocalScale({0, 0, 0});
  active = false;
  if (Deactivate) gameObject().SetActive(false);
}

// The middle layer is drawn mirrored, so that the three do not line up.
void MagicShield::ShowLayers() {
  SetScale(shit1.get(), origScale);
  SetScale(shit2.get(), {-origScale.x, origScale.y, origScale.z});
  SetScale(shit3.get(), origScale);
}

void MagicShield::Activate() {
  gameObject().SetActive(true);
  transform().SetLocalScale(origScale);
  active = true;
}

namespace {

const bool kRegistered = RegisterComponent<MagicShield>("MagicShield", [](auto& t) {
  using M = MagicShield;
  t.Field("origScale", &M::origScale);
  t.Field("shit1", &M::shit1);
  t.Field("shit2", &M::shit2);
  t.Field("shit3", &M::shit3);
  t.Field("Deactivate", &M::Deactivate);
  t.Field("active", &M::active);
  t.Operation("Activate", &M::Activate);
});

}  // namespace
}  // namespace fennec
