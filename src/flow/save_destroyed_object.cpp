/*
 * Answers the used-up message by adding this object's Id to the list kept by the current level
 * goals, if there are any.
 */
#include "flow/save_destroyed_object.h"

#include <algorithm>

#include "flow/level_goals.h"
#include "platform/reflection/reflect.h"
#include "shared/messages.h"

namespace fennec {

void SaveDestroyedObject::Record() const {
  LevelGoals* goals = LevelGoals::Current.get();
  if (Id == 0 || goals == nullptr) return;
  std::vector<int32_t>& ids = goals->SaveDestroyedObjects;
  // The search keeps a repeated message from listing the Id twice.
  if (std::find(ids.begin(), ids.end(), Id) == ids.end()) ids.push_back(Id);
}

namespace {
const bool kRegistered = RegisterComponent<SaveDestroyedObject>("SaveDestroyedObject", [](auto& t) {
  t.Field("Id", &SaveDestroyedObject::Id);
  t.Operation(messages::kUsedUp, &SaveDestroyedObject::Record);
});
}  // namespace

}  // namespace fennec
