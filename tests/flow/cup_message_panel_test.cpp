/*
 * Checks how the cup counts and their "n/10" labels follow from the level records in the save.
 * Each test puts a GameData into the shared SaveGameManager, wakes a panel in a test engine and
 * compares the results. Story levels earn cups by number of completions, adventure levels by a
 * highscore per difficulty. The save has to be filled before the engine runs, because the panel
 * already counts as it wakes.
 */
#include "flow/cup_message_panel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "persistence/save_game_manager.h"
#include "platform/ui/text.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

using Records = std::vector<std::optional<LevelData>>;

LevelData Story(int completions) {
  LevelData l;
  l.NumberOfCompletedAttempts = completions;
  return l;
}

LevelData Adventure(int easy, int medium, int hard) {
  LevelData l;
  l.HighscoreEasy = easy;
  l.HighscoreMedium = medium;
  l.HighscoreHard = hard;
  return l;
}

class CupMessagePanelTest : public ::testing::Test {
 protected:
  CupMessagePanelTest() { SaveGameManager::ResetForTesting(); }  // this engine's fresh data
  ~CupMessagePanelTest() override { SaveGameManager::ResetForTesting(); }

  // A panel with its three story labels, woken (and so counted) over `data`.
  CupMessagePanel& Panel(const GameData& data) {
    SaveGameManager::Instance().GameData = data;
    GameObject& o = engine->CreateObject("CupMessagePanel");
    auto& panel = o.AddComponent<CupMessagePanel>();
    for (Ref<Text>* label : {&panel.cup1Score, &panel.cup2Score, &panel.cup3Score})
      *label = &engine->CreateObject("Score", &o).AddComponent<Text>();
    engine.Run(1);
    panel.CalculateCups();  // the labels came after the panel woke
    return panel;
  }
  // The order has to match Case::counts, since the two vectors are compared element by element.
  static std::vector<int> Counts(const CupMessagePanel& p) {
    return {p.HistoryBronseCupsCount, p.HistorySilverCupsCount, p.HistoryGoldCupsCount,
            p.bronseCupsCount,        p.silverCupsCount,        p.goldCupsCount};
  }
  // Dereferences all three labels, so it suits only panels built by Panel().
  static std::vector<std::string> Labels(const CupMessagePanel& p) {
    return {p.cup1Score->text, p.cup2Score->text, p.cup3Score->text};
  }

  test::TestEngine engine;
};

TEST_F(CupMessagePanelTest, CountsStoryCompletionsAndAdventureHighscoresPerDifficulty) {
  struct Case {
    const char* what;
    // An absent list (nullopt) and an empty one (Records{}) are different inputs, and both must
    // count as no cups.
    SavedRecordList<LevelData> story, adventure;
    std::vector<int> counts;  // story bronze, silver, gold; adventure bronze, silver, gold
    std::vector<std::string> labels;
  };
  // Story cups are cumulative: of completions 0 to 4, four levels have at least 1 (bronze), three
  // at least 2 (silver) and two at least 3 (gold). Adventure cups are independent, so a hard
  // highscore of 120 alone gives one gold and no bronze. The labels show the story counts only.
  const std::vector<Case> cases = {
      {"nothing played: both lists absent",
       std::nullopt,
       std::nullopt,
       {0, 0, 0, 0, 0, 0},
       {"0/10", "0/10", "0/10"}},
      {"a level completed twice", Records{Story(2)}, Records{}, {1, 1, 0, 0, 0, 0}, {"1/10", "1/10", "0/10"}},
      {"completions 0 to 4",
       Records{Story(0), Story(1), Story(2), Story(3), Story(4)},
       std::nullopt,
       {4, 3, 2, 0, 0, 0},
       {"4/10", "3/10", "2/10"}},
      {"a hard highscore alone gives gold only",
       std::nullopt,
       Records{Adventure(0, 0, 120)},
       {0, 0, 0, 0, 0, 1},
       {"0/10", "0/10", "0/10"}},
      {"each difficulty counts on its own",
       Records{Story(1)},
       Records{Adventure(5, 0, 0), Adventure(5, 7, 0), Adventure(0, 7, 9), Adventure(0, 0, 0)},
       {1, 0, 0, 2, 2, 1},
       {"1/10", "0/10", "0/10"}},
      {"records a save holds as null count for nothing",
       Records{std::nullopt, Story(3), std::nullopt},
       Records{std::nullopt, Adventure(1, 0, 0)},
       {1, 1, 1, 1, 0, 0},
       {"1/10", "1/10", "1/10"}},
  };
  for (const Case& c : cases) {
    GameData data;
    data.Levels = c.story;
    data.AdventureLevels = c.adventure;
    const CupMessagePanel& panel = Panel(data);
    EXPECT_EQ(Counts(panel), c.counts) << c.what;
    EXPECT_EQ(Labels(panel), c.labels) << c.what;
  }
}

TEST_F(CupMessagePanelTest, ARecountStartsFromNothingAndFollowsTheSave) {
  GameData data;
  data.Levels = Records{Story(3), Story(1)};
  data.AdventureLevels = Records{Adventure(1, 1, 1)};
  CupMessagePanel& panel = Panel(data);
  // This is the third count, after the wake and the one in Panel(); if counts added up, bronze
  // would be 6 instead of 2.
  panel.CalculateCups();  // again, over the same save
  EXPECT_EQ(Counts(panel), (std::vector{2, 1, 1, 1, 1, 1}));

  // Two completions raise bronze to 3 and silver to 2 but leave gold at 1, while dropping the
  // adventure list takes its counts back to 0.
  SaveGameManager::Instance().GameData.Levels->push_back(Story(2));
  SaveGameManager::Instance().GameData.AdventureLevels.reset();
  panel.CalculateCups();
  EXPECT_EQ(Counts(panel), (std::vector{3, 2, 1, 0, 0, 0}));
  EXPECT_EQ(Labels(panel), (std::vector<std::string>{"3/10", "2/10", "1/10"}));
}

TEST_F(CupMessagePanelTest, CountsAtWakeAndWithoutLabels) {
  GameData data;
  data.Levels = Records{Story(1)};
  SaveGameManager::Instance().GameData = data;
  // The label references stay unset and CalculateCups is not called here, so the count of 1 must
  // come from waking.
  auto& panel = engine->CreateObject("CupMessagePanel").AddComponent<CupMessagePanel>();
  engine.Run(1);
  EXPECT_EQ(panel.HistoryBronseCupsCount, 1);
}

}  // namespace
}  // namespace fennec
