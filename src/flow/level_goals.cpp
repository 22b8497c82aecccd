#include "flow/level_goals.h"

#include "platform/core/engine.h"
#include "platform/math/mathf.h"
#include "platform/reflection/reflect.h"

namespace fennec {
namespace {

float Fraction(float done, int32_t goal) {
  return goal <= 0 ? 0.0f : Mathf::Clamp01(done / static_cast<float>(goal));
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

void LevelGoals::Start() {
  // A ledger kept from an earlier level must not outlive the new one's start.
  if (LevelGoals* old = Current.get(); old != nullptr && old != this) engine().Destroy(&old->gameObject());
  Current = this;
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
});

}  // namespace
}  // namespace fennec
