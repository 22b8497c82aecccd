#include "flow/end_of_level.h"

#include <gtest/gtest.h>

#include "camera/camera_2d_follow.h"
#include "flow/level_goals.h"
#include "hero/hero_level.h"
#include "platform/physics/collider_2d.h"

namespace fennec {
namespace {

// The end's trigger at x 3 of the flat hero level, with or without a ledger, and no
// interface at all: nothing to open, nothing to save to.
constexpr const char* kEnd =
    R"({"name": "End", "position": [3, 1.5, 0],
        "components": [{"type": "BoxCollider2D", "size": [1, 3], "isTrigger": true}, {"type": "EndOfLevel"}]})";
constexpr const char* kGoals =
    R"(, {"name": "Goals", "components": [{"type": "LevelGoals", "EnemiesToKill": 4, "KilledEnemies": 2}]})";

EndOfLevel& End(test::HeroLevel& level) { return *level.Find("End").GetComponent<EndOfLevel>(); }

// Walks the hero right until it is past the end's far side.
void WalkThrough(test::HeroLevel& level) {
  level.Steer(1);
  ASSERT_GE(level.RunUntil([&] { return level.position().x > 3.6f || End(level).isVisited; }), 0);
}

// The hero's shape reported entering while its health is 0 (a death under way) and
// again once it has health.
TEST(EndOfLevel, IgnoresTheHeroWhileItsHealthIs0) {
  test::HeroLevel level(kEnd);
  level.Begin();
  Collider2D* shape = level.hero().GetComponentInChildren<Collider2D>();
  ASSERT_NE(shape, nullptr);
  level.stats().health.currentVal = 0;
  End(level).OnTriggerEnter2D(*shape);
  EXPECT_FALSE(End(level).isVisited);
  EXPECT_EQ(level.e().time().timeScale, 1);
  level.stats().health.currentVal = 10;
  End(level).OnTriggerEnter2D(*shape);
  EXPECT_TRUE(End(level).isVisited);
  EXPECT_EQ(level.e().time().timeScale, 0);
}

TEST(EndOfLevel, EndsOnceAndScoresTheLedgerInTheFrameOfTheEntry) {
  test::HeroLevel level(std::string(kEnd) + kGoals);
  level.Begin();
  LevelGoals& goals = *level.Find("Goals").GetComponent<LevelGoals>();
  goals.crystalsPickedNow = 3;
  WalkThrough(level);
  ASSERT_TRUE(End(level).isVisited);
  EXPECT_EQ(level.e().time().timeScale, 0);
  EXPECT_EQ(goals.Score, 50) << "(2 kills + 3 crystals) x 10";
  // Another of the hero's shapes entering: nothing is scored again.
  goals.KilledEnemies = 9;
  End(level).OnTriggerEnter2D(*level.hero().GetComponentInChildren<Collider2D>());
  EXPECT_EQ(goals.Score, 50);
}

TEST(EndOfLevel, WithoutALedgerTheEndStillFreezesAndScoresNothing) {
  test::HeroLevel level(kEnd);
  level.Begin();
  WalkThrough(level);
  ASSERT_TRUE(End(level).isVisited);
  EXPECT_EQ(End(level).ScoreAmount(), 0);
  level.e().time().timeScale = 0;
  level.RunSeconds(3);  // the panel's wait and the count-up find nothing to show
  EXPECT_EQ(level.e().time().timeScale, 0);
}

// A closing video with nothing to play ends as it starts: the camera was moved out of
// its way and comes back to z -17 following the hero, and the game stays frozen for
// the results.
TEST(EndOfLevel, AClosingVideoMovesTheCameraAwayAndBack) {
  test::HeroLevel level(R"({"name": "End", "position": [3, 1.5, 0],
        "components": [{"type": "BoxCollider2D", "size": [1, 3], "isTrigger": true},
                       {"type": "VideoObject"}, {"type": "EndOfLevel"}]})");
  level.Begin();
  WalkThrough(level);
  ASSERT_TRUE(End(level).isVisited);
  GameObject& camera = level.Find("MainCamera");
  level.RunSeconds(0.5);
  EXPECT_NE(camera.transform().position().z, EndOfLevel::kPlayCameraZ) << "the video has not begun";
  level.RunSeconds(0.6);
  EXPECT_EQ(camera.transform().position().z, EndOfLevel::kPlayCameraZ);
  EXPECT_TRUE(camera.GetComponent<Camera2DFollow>()->enabled());
  EXPECT_EQ(level.e().time().timeScale, 0);
}

}  // namespace
}  // namespace fennec
