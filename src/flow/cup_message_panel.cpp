/*
 * Recounts cups from the save data when the panel wakes, and again whenever the registered
 * operation is called. Story levels are counted by completed attempts and adventure levels by the
 * highscore of each difficulty. Both sets stay in fields, but only the story counts are written to
 * the labels.
 */
#include "flow/cup_message_panel.h"

#include <string>

#include "persistence/save_game_manager.h"
#include "platform/reflection/reflect.h"
#include "platform/ui/text.h"

namespace fennec {

void CupMessagePanel::Awake() { CalculateCups(); }

void CupMessagePanel::CalculateCups() {
  const GameData& data = SaveGameManager::Instance().GameData;
  // Cleared first, so calling this again recounts and doesn't add to the old totals.
  HistoryBronseCupsCount = HistorySilverCupsCount = HistoryGoldCupsCount = 0;
  // Stands in for a list the save doesn't have, which then counts as zero cups.
  static const std::vector<std::optional<LevelData>> kNone;
  for (const std::optional<LevelData>& level : data.Levels ? *data.Levels : kNone) {
    if (!level) continue;
    // The tiers add up: a level completed twice counts for bronze and silver but not for gold.
    HistoryBronseCupsCount += level->NumberOfCompletedAttempts > 0;
    HistorySilverCupsCount += level->NumberOfCompletedAttempts > 1;
    HistoryGoldCupsCount += level->NumberOfCompletedAttempts > 2;
  }
  bronseCupsCount = silverCupsCount = goldCupsCount = 0;
  for (const std::optional<LevelData>& level : data.AdventureLevels ? *data.AdventureLevels : kNone) {
    if (!level) continue;
    // Unlike the story tiers, each difficulty stands alone: a level with only a hard highscore
    // counts for gold alone.
    bronseCupsCount += level->HighscoreEasy > 0;
    silverCupsCount += level->HighscoreMedium > 0;
    goldCupsCount += level->HighscoreHard > 0;
  }
  auto write = [](Ref<Text>& label, int32_t count) {
    if (Text* t = label.get()) t->text = std::to_string(count) + "/10";
  };
  write(cup1Score, HistoryBronseCupsCount);
  write(cup2Score, HistorySilverCupsCount);
  write(cup3Score, HistoryGoldCupsCount);
}

namespace {

const bool kRegistered = RegisterComponent<CupMessagePanel>("CupMessagePanel", [](auto& t) {
  using C = CupMessagePanel;
  t.Field("cup1", &C::cup1);
  t.Field("cup2", &C::cup2);
  t.Field("cup3", &C::cup3);
  t.Field("cup1Score", &C::cup1Score);
  t.Field("cup2Score", &C::cup2Score);
  t.Field("cup3Score", &C::cup3Score);
  t.Field("HistoryBronseCupsCount", &C::HistoryBronseCupsCount);
  t.Field("HistorySilverCupsCount", &C::HistorySilverCupsCount);
  t.Field("HistoryGoldCupsCount", &C::HistoryGoldCupsCount);
  t.Field("bronseCupsCount", &C::bronseCupsCount);
  t.Field("silverCupsCount", &C::silverCupsCount);
  t.Field("goldCupsCount", &C::goldCupsCount);
  t.Operation("CalculateCups", &C::CalculateCups);
});

}  // namespace
}  // namespace fennec
