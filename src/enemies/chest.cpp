#include "enemies/chest.h"

#include "flow/level_goals.h"
#include "mechanisms/activate_object.h"
#include "platform/core/engine.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/reflection/reflect.h"
#include "platform/scene/game_object.h"
#include "shared/find_in_children.h"

namespace fennec {

// Restored through the silent path: a full activation would run the camera trip to the
// chest's target, freezing the hero at every start of the level.
void Chest::Start() {
  const LevelGoals* goals = LevelGoals::Current.get();
  if (Id == 0 || goals == nullptr || !goals->WasChestOpened(Id)) return;
  restored_ = true;
  if (GameObject* bottles = FindInChildren(&gameObject(), "Bottles")) {
    bottles->SetActive(false);  // at once: a queued removal could still be picked up this frame
    engine().Destroy(bottles);
  }
  if (auto* activator = GetComponent<ActivateObject>()) activator->SilentActivate();
  if (auto* circle = GetComponent<CircleCollider2D>()) circle->SetEnabled(false);
}

namespace {

const bool kRegistered = RegisterComponent<Chest>("Chest", [](auto& t) {
  t.Field("Id", &Chest::Id);
  t.Property("restored", &Chest::restored);
});

}  // namespace
}  // namespace fennec
