/*
 * Shows a failed run's counts in two phases that write to the same three texts: ShowFailedResults
 * sets them to zero and opens the panel, then the CountResults sequence raises them to the
 * ledger's figures. counting_ holds that sequence so that a repeated call or ContinueClicked can
 * stop it. The ledger is only read here.
 */
#include "flow/level_failed_panel.h"

#include "flow/count_up.h"
#include "flow/level_goals.h"
#include "menus/menu_panels.h"
#include "menus/start_options.h"
#include "platform/core/time.h"
#include "platform/reflection/reflect.h"
#include "platform/ui/text.h"

namespace fennec {
namespace {

void Write(Text* text, int32_t goal) {
  if (text != nullptr) text->text = CountUp::OfGoal(0, goal);
}

}  // namespace

void LevelFailedPanel::ShowFailedResults() {
  const LevelGoals* goals = LevelGoals::Current.get();
  // Without a ledger the goals read as 0 and the panel still opens, so the player can continue.
  Write(enemiesKilledText.get(), goals != nullptr ? goals->EnemiesToKill : 0);
  Write(chestsOpenedText.get(), goals != nullptr ? goals->ChestsToOpen : 0);
  Write(crystalsPickedText.get(), goals != nullptr ? goals->CrystalsToPick : 0);
  if (MenuPanels* panels = MenuPanels::Current.get()) panels->OpenLevelFailedPanel();
  // A second call starts the count over instead of running two against each other.
  StopSequence(counting_);
  counting_ = StartSequence(CountResults());
}

Sequence LevelFailedPanel::CountResults() {
  co_await WaitForSecondsRealtime(kCountDelay);
  // Fetched after the delay, so the counts are those of this moment; with no ledger the opening
  // zeros stay.
  const LevelGoals* goals = LevelGoals::Current.get();
  if (goals == nullptr) co_return;
  // The array lives in the coroutine's frame and so lasts through the await below.
  CountUp counts[] = {
      CountUp::ToGoal(enemiesKilledText.get(), goals->KilledEnemies, goals->EnemiesToKill),
      CountUp::ToGoal(chestsOpenedText.get(), static_cast<int32_t>(goals->OpenedChests.size()),
                      goals->ChestsToOpen),
      CountUp::ToGoal(crystalsPickedText.get(), goals->crystalsPickedNow, goals->CrystalsToPick),
  };
  co_await CountUpTogether(counts, time(), kCountSeconds);
  counting_ = {};
}

void LevelFailedPanel::ContinueClicked() {
  // Stopped first, so that no count goes on writing to the texts while the level loads.
  StopSequence(counting_);
  if (MenuPanels* panels = MenuPanels::Current.get()) panels->CloseLevelFailedPanel();
  if (StartOptions* options = StartOptions::Current.get()) options->LoadSelectedScene();
}

namespace {
const bool kRegistered = RegisterComponent<LevelFailedPanel>("LevelFailedPanel", [](auto& t) {
  using L = LevelFailedPanel;
  t.Field("enemiesKilledText", &L::enemiesKilledText);
  t.Field("chestsOpenedText", &L::chestsOpenedText);
  t.Field("crystalsPickedText", &L::crystalsPickedText);
  t.Operation("ShowFailedResults", &L::ShowFailedResults);
  t.Operation("ContinueClicked", &L::ContinueClicked);
});
}  // namespace

}  // namespace fennec
