#include "mechanisms/enable_object.h"

#include <algorithm>

#include "combat/basic_stats.h"
#include "flow/save_destroyed_object.h"
#include "persistence/save_game_manager.h"
#include "platform/core/engine.h"
#include "platform/reflection/reflect.h"
#include "platform/scene/game_object.h"

namespace fennec {
namespace {

// Taken in an earlier visit: its id is in the level's saved list of used-up objects.
bool TakenBefore(const GameObject& object) {
  const auto* marked = object.GetComponent<SaveDestroyedObject>();
  const LevelData* record = SaveGameManager::Instance().CurrentLevel();
  if (marked == nullptr || record == nullptr || !record->SaveDestroyedObjects) return false;
  const std::vector<int32_t>& gone = *record->SaveDestroyedObjects;
  return std::find(gone.begin(), gone.end(), marked->Id) != gone.end();
}

}  // namespace

// The enemy's statistics are read as the BasicStats they are, whatever kind of enemy.
void EnableObject::Update() {
  if (isEnabled) return;
  GameObject* object = Eobject.get();
  const auto* stats = GetComponent<BasicStats>();
  if (object == nullptr || stats == nullptr || stats->health.CurrentVal() > 0) return;
  isEnabled = true;
  if (TakenBefore(*object)) {
    engine().Destroy(object);
  } else {
    object->SetActive(true);
  }
}

namespace {
const bool kRegistered = RegisterComponent<EnableObject>(
    "EnableObject", [](auto& t) { t.Field("Eobject", &EnableObject::Eobject); });
}  // namespace
}  // namespace fennec
