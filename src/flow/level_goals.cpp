#include "flow/level_goals.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "flow/save_destroyed_object.h"
#include "mechanisms/activate_object_base.h"
#include "mechanisms/button_controller.h"
#include "mechanisms/lever_arm.h"
#include "persistence/save_game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/math/mathf.h"
#include "platform/reflection/reflect.h"

namespace fennec {
namespace {

// Beyond this, physics keeps no bodies: a saved stone out there is a damaged file.
constexpr float kFarthestStone = 1'000'000.0f;
// A stone is put back a little above where it was saved and settles onto the ground.
constexpr float kStoneLift = 1;

float Fraction(float done, int32_t goal) {
  return goal <= 0 ? 0.0f : Mathf::Clamp01(done / static_cast<float>(goal));
}

bool Placeable(float v) { return std::isfinite(v) && std::fabs(v) <= kFarthestStone; }

void AppendAll(std::vector<int32_t>& to, const std::vector<int32_t>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

Ref<LevelGoals> LevelGoals::Current;

float LevelGoals::PercentOfEnemies() const {
  return Fraction(static_cast<float>(KilledEnemies), EnemiesToKill);
}

float LevelGoals::PercentOfChests() const {
  return Fraction(static_cast<float>(OpenedChests.size()), ChestsToOpen);
}

float LevelGoals::PercentOfCrystals() const {
  return Fraction(static_cast<float>(PickedCrystals), CrystalsToPick);
}

// Live from waking, so that the scene's chests can ask it as they start, whichever
// starts first.
void LevelGoals::Awake() {
  // A ledger kept from an earlier level must not outlive the new one's start.
  if (LevelGoals* old = Current.get(); old != nullptr && old != this) engine().Destroy(&old->gameObject());
  Current = this;
  const LevelData* record = SaveGameManager::Instance().CurrentLevel();
  if (record != nullptr && record->OpenedChests)
    savedChests_.insert(record->OpenedChests->begin(), record->OpenedChests->end());
}

void LevelGoals::Start() {
  Restore();
  WatchLevers();
}

void LevelGoals::WatchLevers() {
  std::vector<LeverArm*> levers;
  engine().FindObjectsOfType(levers, true);
  levers_.clear();
  for (LeverArm* lever : levers) {
    if (auto* activator = lever->GetComponent<ActivateObjectBase>())
      levers_.push_back({lever, activator, false});
  }
}

// Every lever is remembered, id 0 too (content check reports such a lever).
void LevelGoals::Update() {
  for (WatchedLever& watched : levers_) {
    const ActivateObjectBase* activator = watched.activator.get();
    const LeverArm* lever = watched.lever.get();
    if (watched.noted || activator == nullptr || lever == nullptr || !activator->activated) continue;
    watched.noted = true;
    if (std::find(LeverArms.begin(), LeverArms.end(), lever->Id) == LeverArms.end())
      LeverArms.push_back(lever->Id);
  }
}

void LevelGoals::SnapshotStones() {
  std::vector<ButtonController*> stones;
  engine().FindObjectsOfType(stones, true);
  SavedStones.clear();
  SavedStones.reserve(stones.size());
  for (const ButtonController* stone : stones) {
    const Vector3 at = stone->transform().position();
    SavedStones.push_back({stone->Id, at.x, at.y, at.z});
  }
}

// The saved lists come from a file: each is looked up through a set, so a long one
// costs once per object rather than once per object and id.
void LevelGoals::Restore() {
  const LevelData* record = SaveGameManager::Instance().CurrentLevel();
  if (record == nullptr) return;
  KilledEnemies = record->KilledEnemies;
  PickedCrystals = record->PickedCrystals;
  if (record->CheckPoints) AppendAll(CheckPoints, *record->CheckPoints);

  if (record->SaveDestroyedObjects && !record->SaveDestroyedObjects->empty()) {
    AppendAll(SaveDestroyedObjects, *record->SaveDestroyedObjects);
    const std::unordered_set<int32_t> gone(record->SaveDestroyedObjects->begin(),
                                           record->SaveDestroyedObjects->end());
    std::vector<SaveDestroyedObject*> marked;
    engine().FindObjectsOfType(marked, true);
    for (SaveDestroyedObject* object : marked) {
      if (gone.contains(object->Id)) engine().Destroy(&object->gameObject());
    }
  }

  if (record->LeverArms && !record->LeverArms->empty()) {
    AppendAll(LeverArms, *record->LeverArms);
    const std::unordered_set<int32_t> switched(record->LeverArms->begin(), record->LeverArms->end());
    std::vector<LeverArm*> levers;
    engine().FindObjectsOfType(levers, true);
    for (const LeverArm* lever : levers) {
      if (!switched.contains(lever->Id)) continue;
      if (auto* activator = lever->GetComponent<ActivateObjectBase>()) activator->SilentActivate();
    }
  }

  if (record->SavedStones && !record->SavedStones->empty()) {
    // The first saved place of each id, as the stones are matched to them.
    std::unordered_map<int32_t, const SavedStone*> places;
    for (const std::optional<SavedStone>& saved : *record->SavedStones) {
      if (!saved) continue;
      if (!Placeable(saved->X) || !Placeable(saved->Y + kStoneLift) || !Placeable(saved->Z)) {
        log::Warning("saved stone %d: position (%g, %g, %g) cannot be placed; the stone stays", saved->Id,
                     static_cast<double>(saved->X), static_cast<double>(saved->Y),
                     static_cast<double>(saved->Z));
        continue;
      }
      places.try_emplace(saved->Id, &*saved);
    }
    std::vector<ButtonController*> stones;
    engine().FindObjectsOfType(stones, true);
    for (ButtonController* stone : stones) {
      const auto found = places.find(stone->Id);
      if (found == places.end()) continue;
      const SavedStone& at = *found->second;
      stone->transform().SetPosition({at.X, at.Y + kStoneLift, at.Z});
    }
  }

  if (record->OpenedChests) {
    std::unordered_set<int32_t> held(OpenedChests.begin(), OpenedChests.end());
    for (int32_t id : *record->OpenedChests) {
      if (held.insert(id).second) OpenedChests.push_back(id);
    }
  }
}

namespace {

const bool kRegistered = RegisterComponent<LevelGoals>("LevelGoals", [](auto& t) {
  using L = LevelGoals;
  t.Field("CheckPoints", &L::CheckPoints);
  t.Field("SaveDestroyedObjects", &L::SaveDestroyedObjects);
  t.Field("LeverArms", &L::LeverArms);
  t.Field("EnemiesToKill", &L::EnemiesToKill);
  t.Field("KilledEnemies", &L::KilledEnemies);
  t.Field("ChestsToOpen", &L::ChestsToOpen);
  t.Field("OpenedChests", &L::OpenedChests);
  t.Field("CrystalsToPick", &L::CrystalsToPick);
  t.Field("PickedCrystals", &L::PickedCrystals);
  t.Field("crystalsPickedNow", &L::crystalsPickedNow);
  t.Field("Score", &L::Score);
  t.Property("PercentOfEnemies", &L::PercentOfEnemies);
  t.Property("PercentOfChests", &L::PercentOfChests);
  t.Property("PercentOfCrystals", &L::PercentOfCrystals);
  t.Operation("SnapshotStones", &L::SnapshotStones);
});

}  // namespace
}  // namespace fennec
