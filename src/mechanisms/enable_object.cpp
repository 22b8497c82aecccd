#include "mechanisms/enable_object.h"

#include "combat/basic_stats.h"
#include "platform/reflection/reflect.h"
#include "platform/scene/game_object.h"

namespace fennec {

// An object taken in an earlier visit carries a SaveDestroyedObject whose id the saved
// run lists, and the level's restore has removed it before play began: it is gone here,
// and nothing comes. The enemy's statistics are read as the BasicStats they are,
// whatever kind of enemy.
void EnableObject::Update() {
  if (isEnabled) return;
  GameObject* object = Eobject.get();
  const auto* stats = GetComponent<BasicStats>();
  if (object == nullptr || object->destroyQueued() || stats == nullptr || stats->health.CurrentVal() > 0)
    return;
  isEnabled = true;
  object->SetActive(true);
}

namespace {
const bool kRegistered = RegisterComponent<EnableObject>(
    "EnableObject", [](auto& t) { t.Field("Eobject", &EnableObject::Eobject); });
}  // namespace
}  // namespace fennec
