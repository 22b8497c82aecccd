/*
 * Checks how PlayerData derives hero levels from total experience alone: the span of a level, the
 * level questions at a threshold and just below it, and a count that ends even for infinite, NaN
 * and negative totals.
 */
#include "persistence/player_data.h"

#include <gtest/gtest.h>

#include <limits>

namespace fennec {
namespace {

TEST(PlayerData, ExperienceSpansGrowByAQuarterRoundedHalvesToEven) {
  // Each entry is 400 * 1.25^level rounded to tens, not the previous entry times 1.25: level 6 is
  // 1525.88 and gives 1530, where 1220 * 1.25 = 1525 would round to 1520. Level 2, 625, is the one
  // tie and goes to 620.
  const float spans[] = {400, 500, 620, 780, 980, 1220, 1530, 1910, 2380, 2980, 3730};
  for (int level = 0; level <= 10; ++level)
    EXPECT_EQ(PlayerData::ExperienceSpan(level), spans[level]) << level;
}

TEST(PlayerData, AnswersTheHeroLevelQuestionsFromExperienceAlone) {
  struct Case {
    float experience;
    int level;
    float span, nextAt, within;
  };
  const Case cases[] = {
      {0, 0, 400, 400, 0},     {399, 0, 400, 400, 399}, {400, 1, 500, 900, 0},
      {899, 1, 500, 900, 499}, {900, 2, 620, 1520, 0},  {1000, 2, 620, 1520, 100},
      {1520, 3, 780, 2300, 0}, {2300, 4, 980, 3280, 0}, {3280, 5, 1220, 4500, 0},
  };
  for (const Case& c : cases) {
    PlayerData p;
    p.FullExperience = c.experience;
    EXPECT_EQ(p.GetCurrentLevel(), c.level) << c.experience;
    EXPECT_EQ(p.GetMaxExpForCurrentLevel(), c.span) << c.experience;
    EXPECT_EQ(p.GetMaxFullExpForCurrentLevel(), c.nextAt) << c.experience;
    EXPECT_EQ(p.GetExpForCurrentLevel(), c.within) << c.experience;
  }
}

TEST(PlayerData, ExperienceAFileCanHoldNeverHangsTheLevelCount) {
  PlayerData p;
  p.FullExperience = std::numeric_limits<float>::infinity();
  const int top = p.GetCurrentLevel();
  // 400 * 1.25^n outgrows a float near n = 371, so the count has to stop below 400.
  EXPECT_GT(top, 300);
  EXPECT_LT(top, 400);
  p.FullExperience = std::numeric_limits<float>::max();
  EXPECT_LE(p.GetCurrentLevel(), top);
  p.FullExperience = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(p.GetCurrentLevel(), 0);
  p.FullExperience = -5;
  EXPECT_EQ(p.GetCurrentLevel(), 0);
}

}  // namespace
}  // namespace fennec
