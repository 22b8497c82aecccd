/*
 * Sets the starting time of the countdown on the same object by the chosen difficulty, and
 * registers the component's fields under the names level data uses.
 */
#include "adventure/adventure_manager.h"

#include "flow/countdown.h"
#include "menus/start_options.h"
#include "platform/core/engine.h"
#include "platform/reflection/reflect.h"

namespace fennec {

void AdventureManager::Start() {
  player = engine().FindWithTag("Player");
  // Without menu options the level keeps the complexity it already has.
  if (const StartOptions* options = StartOptions::Current.get())
    complexityLevel = options->AdventureLevelComplexity;
  auto* countdown = GetComponent<Countdown>();
  if (countdown == nullptr) return;
  // Any complexity other than 2 or 3 leaves the countdown's own timeLeft alone.
  if (complexityLevel == 2) countdown->timeLeft = countdown->timeLeftComplexity2;
  if (complexityLevel == 3) countdown->timeLeft = countdown->timeLeftComplexity3;
}

namespace {
const bool kRegistered = RegisterComponent<AdventureManager>("AdventureManager", [](auto& t) {
  using A = AdventureManager;
  t.Field("endOfLevel", &A::endOfLevel);
  t.Field("player", &A::player);
  t.Field("complexityLevel", &A::complexityLevel);
});
}  // namespace

}  // namespace fennec
