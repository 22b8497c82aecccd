#include "flow/check_point.h"

#include <gtest/gtest.h>

#include "flow/level_goals.h"
#include "flow/secret_check_point.h"
#include "hero/hero_level.h"
#include "persistence/game_data.h"
#include "persistence/save_file_codec.h"
#include "persistence/save_game_manager.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/sprite_renderer.h"

namespace fennec {
namespace {

// Two silent checkpoints, A (id 1) at x 3 and B (id 2) at x 6, in a level with its
// ledger; the hero starts at x 0.
constexpr const char* kTwoSilent = R"(
    {"name": "Level", "components": [{"type": "LevelGoals"}]},
    {"name": "A", "position": [3, 0, 0], "components": [
      {"type": "BoxCollider2D", "size": [1, 3], "offset": [0, 1.5], "isTrigger": true},
      {"type": "CheckPoint", "Id": 1, "ShowDialog": false}]},
    {"name": "B", "position": [6, 0, 0], "components": [
      {"type": "BoxCollider2D", "size": [1, 3], "offset": [0, 1.5], "isTrigger": true},
      {"type": "CheckPoint", "Id": 2, "ShowDialog": false}]})";

// A, B, then A again: the list ends with the one touched last, each once, and the
// hero's respawn point follows.
TEST(CheckPoint, TheCheckpointTouchedLastEndsTheListAndBecomesTheRespawnPoint) {
  test::HeroLevel level(kTwoSilent);
  level.Begin();
  LevelGoals& goals = *LevelGoals::Current;
  level.Steer(1);
  ASSERT_GE(level.RunUntil([&] { return goals.CheckPoints.size() == 2; }), 0);
  EXPECT_EQ(goals.CheckPoints, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(level.controller().checkPoint.get(), &level.Find("B"));
  level.Steer(-1);
  ASSERT_GE(level.RunUntil([&] { return goals.CheckPoints.back() == 1; }), 0);
  EXPECT_EQ(goals.CheckPoints, (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(level.controller().checkPoint.get(), &level.Find("A"));
}

// A dialog checkpoint: the first entry freezes the game and shows the diskette for
// 1.2 s of real time (72 frames of 1/60 s) before it saves; with no level-saved panel
// in the level to close, the game goes on at once. Walking out and in again later
// does nothing.
TEST(CheckPoint, ADialogCheckpointShowsTheDisketteOnlyOnItsFirstTouch) {
  test::HeroLevel level(R"(
      {"name": "Level", "components": [{"type": "LevelGoals"}]},
      {"name": "A", "position": [3, 0, 0], "components": [
        {"type": "BoxCollider2D", "size": [1, 3], "offset": [0, 1.5], "isTrigger": true},
        {"type": "CheckPoint", "Id": 1}],
       "children": [{"name": "Diskett", "components": [{"type": "SpriteRenderer", "enabled": false}]}]})");
  level.Begin();
  const LevelGoals& goals = *LevelGoals::Current;
  auto& diskette = *level.Find("A/Diskett").GetComponent<SpriteRenderer>();
  level.Steer(1);
  ASSERT_GE(level.RunUntil([&] { return level.e().time().timeScale == 0; }), 0);
  EXPECT_TRUE(diskette.enabled());
  const int frames = level.RunUntil([&] { return !goals.CheckPoints.empty(); });
  EXPECT_NEAR(frames, 72, 1);
  EXPECT_FALSE(diskette.enabled());
  EXPECT_EQ(level.e().time().timeScale, 1) << "frozen for a level-saved panel the level lacks";
  level.Steer(-1);
  level.RunSeconds(1);
  level.Steer(1);
  level.RunSeconds(2);
  EXPECT_GT(level.position().x, 3.5f) << "walked through it again";
  EXPECT_EQ(level.e().time().timeScale, 1);
  EXPECT_FALSE(diskette.enabled());
  EXPECT_EQ(goals.CheckPoints, std::vector<int32_t>{1});
}

// A death after a checkpoint, with a life to spare, carries the hero back to it.
TEST(CheckPoint, ADeathAfterACheckpointRespawnsTheHeroThere) {
  test::HeroLevel level(kTwoSilent);
  level.saved().AdditionalLives = 1;
  level.Begin();
  level.Steer(1);
  ASSERT_GE(level.RunUntil([&] { return !LevelGoals::Current->CheckPoints.empty(); }), 0);
  ASSERT_GE(level.RunUntil([&] { return level.position().x > 4.5f; }), 0) << "on past it";
  level.Steer(0);
  level.stats().Kill();
  ASSERT_GE(
      level.RunUntil([&] { return level.stats().CurrentLives() == 1 && level.controller().enabled(); }, 900),
      0);
  level.RunSeconds(1);
  EXPECT_NEAR(level.position().x, 3, 0.05);
}

// A silent checkpoint writes the save files on every entry: here three, each carrying
// the kill count of its moment.
TEST(CheckPoint, ASilentCheckpointSavesOnEveryEntry) {
  test::HeroLevel level(std::string(kTwoSilent) +
                        R"(, {"name": "Menus", "components": [{"type": "MenuPanels"}]})");
  level.Begin();
  SaveGameManager::Instance().CurrentLevelNumber = 1;
  LevelGoals& goals = *LevelGoals::Current;
  auto savedKills = [&] {
    GameData data;
    const FileRead read = ReadSaveFile(level.engine.dataDir() / "GameData.db");
    std::string error;
    if (read.status != FileRead::Status::Read || !DecodeSaveFile(read.bytes, data, error) || !data.Levels ||
        data.Levels->empty() || !(*data.Levels)[0])
      return -1;
    return (*data.Levels)[0]->KilledEnemies;
  };
  EXPECT_EQ(savedKills(), -1) << "nothing saved yet";
  for (int entry = 1; entry <= 3; ++entry) {
    SCOPED_TRACE(entry);
    goals.KilledEnemies = entry;
    level.Steer(1);
    ASSERT_GE(level.RunUntil([&] { return level.position().x > 3.6f; }), 0);
    EXPECT_EQ(savedKills(), entry);
    level.Steer(-1);
    ASSERT_GE(level.RunUntil([&] { return level.position().x < 1.5f; }), 0);
  }
}

// A hero whose health is 0 records nothing; once alive again the same entry saves.
TEST(CheckPoint, ADeadHeroRecordsNothing) {
  test::HeroLevel level(kTwoSilent);
  level.Begin();
  auto& a = *level.Find("A").GetComponent<CheckPoint>();
  auto& body = *level.Find("Hero/Rig").GetComponent<Collider2D>();
  level.stats().health.currentVal = 0;
  a.OnTriggerEnter2D(body);
  EXPECT_TRUE(LevelGoals::Current->CheckPoints.empty());
  EXPECT_NE(level.controller().checkPoint.get(), &level.Find("A"));
  level.stats().health.currentVal = 10;
  a.OnTriggerEnter2D(body);
  EXPECT_EQ(LevelGoals::Current->CheckPoints, std::vector<int32_t>{1});
  EXPECT_EQ(level.controller().checkPoint.get(), &level.Find("A"));
}

// The hero's untagged shapes share its layer and reach ahead of it: a dialog
// checkpoint they overlap stays ready until the hero's own body arrives.
TEST(CheckPoint, OnlyTheHerosTaggedShapesMakeADialogCheckpointSeeTheHero) {
  test::HeroLevel level(R"(
      {"name": "Level", "components": [{"type": "LevelGoals"}]},
      {"name": "A", "position": [3, 0, 0], "components": [
        {"type": "BoxCollider2D", "size": [1, 3], "offset": [0, 1.5], "isTrigger": true},
        {"type": "CheckPoint", "Id": 1}]},
      {"name": "Probe", "layer": "Player", "position": [3, 1, 0], "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic"},
        {"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true}]})");
  level.Begin();
  level.Run(10);
  EXPECT_FALSE(level.Find("A").GetComponent<CheckPoint>()->isTouched);
  EXPECT_EQ(level.e().time().timeScale, 1);
  level.Steer(1);
  ASSERT_GE(level.RunUntil([&] { return level.e().time().timeScale == 0; }), 0) << "the diskette starts";
  EXPECT_TRUE(level.Find("A").GetComponent<CheckPoint>()->isTouched);
}

// A secret checkpoint the hero walks into becomes its preferred respawn point, and takes
// nothing into the ledger; a dead hero leaves it alone.
TEST(SecretcheckPoint, TheHeroWalkingInPrefersItAndNothingIsRecorded) {
  for (const bool alive : {true, false}) {
    SCOPED_TRACE(alive);
    test::HeroLevel level(R"(
        {"name": "Level", "components": [{"type": "LevelGoals"}]},
        {"name": "Secret", "position": [3, 0, 0], "components": [
          {"type": "BoxCollider2D", "size": [1, 3], "offset": [0, 1.5], "isTrigger": true},
          {"type": "SecretcheckPoint"}]})");
    level.Begin();
    auto& secret = *level.Find("Secret").GetComponent<SecretcheckPoint>();
    if (!alive) level.stats().health.currentVal = 0;
    secret.OnTriggerEnter2D(*level.Find("Hero/Rig").GetComponent<Collider2D>());
    EXPECT_EQ(level.controller().SecretCheckPoint.get(), alive ? &level.Find("Secret") : nullptr);
    EXPECT_TRUE(LevelGoals::Current->CheckPoints.empty());
  }
}

}  // namespace
}  // namespace fennec
