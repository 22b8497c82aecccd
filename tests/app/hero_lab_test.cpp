#include <gtest/gtest.h>

#include "persistence/player_data.h"
#include "persistence/save_file_codec.h"
#include "platform/services/file_system.h"
#include "support/fennec_run.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// The hero of the lab walks onto the spike and stops there: the first touch hurts by the
// spike's damage scaled by the difficulty, the invulnerability window holds the next
// contact off for the hero's ImmortalTime (1 s), then the kept contact lands again.
TEST(HeroLab, TheSpikeHurtsByTheScaledAmountOncePerInvulnerabilityWindow) {
  test::TempDir data;
  PlayerData saved;
  saved.FullCrystals = 250;  // a first play with 250 crystals: exponent 2, so 10 hurts R(12.1) = 12
  std::string bytes, error;
  ASSERT_TRUE(EncodeSaveFile(saved, bytes, error)) << error;
  ASSERT_TRUE(WriteFileAtomically(data.path() / "PlayerData.db", bytes, &error)) << error;

  const test::FennecRun r = test::RunFennec(
      "--data-dir " + data.path().string() +
      " sim --scene HeroLab --frames 150 --every 1 --input " FENNEC_TEST_DATA_DIR
      "/hero/walk_onto_spike.txt"
      " --watch 'Hero:FenechStats.health.currentVal' --watch 'Hero:FenechStats.ExponentOfDifficulty'");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto lines = test::JsonLines(r.out);
  ASSERT_EQ(lines.size(), 150u);
  EXPECT_EQ(lines[0]["values"]["Hero:FenechStats.ExponentOfDifficulty"], 2);
  std::vector<std::pair<double, float>> drops;  // (time, health after)
  float last = 100;
  for (const auto& line : lines) {
    const float health = line["values"]["Hero:FenechStats.health.currentVal"].get<float>();
    if (health != last) drops.emplace_back(line["time"].get<double>(), health);
    last = health;
  }
  ASSERT_GE(drops.size(), 2u) << r.out.substr(0, 2000);
  EXPECT_EQ(drops[0].second, 88);
  EXPECT_EQ(drops[1].second, 76);
  // The window: the second hit lands on the first frame at or after ImmortalTime.
  EXPECT_NEAR(drops[1].first - drops[0].first, 1.0, 1.0 / 60 + 1e-6);
}

// The lab's controls: the keyboard, a gamepad and the on-screen buttons (a finger on
// their centres, on a 1280 x 720 screen) all attack and all fire a magic shot.
TEST(HeroLab, EveryWayOfPlayingAttacksAndShoots) {
  struct Case {
    const char* what;
    std::string press;
    bool shoots;
  };
  const Case cases[] = {
      {"J", "key.down J", false},
      {"the pad's west button", "pad.button.down West", false},
      {"the attack button", "touch.begin 0 1070 505", false},
      {"K", "key.down K", true},
      {"the pad's north button", "pad.button.down North", true},
      {"the magic button", "touch.begin 0 940 505", true},
  };
  test::TempDir data;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteText(data.path(), "input.txt", "10 " + c.press + "\n");
    const test::FennecRun r = test::RunFennec(
        "--data-dir " + data.path().string() + " sim --scene HeroLab --frames 12 --every 1 --input " +
        (data.path() / "input.txt").string() +
        " --watch Hero:Animator.currentStates.0 --watch Hero:FenechStats.energy.currentVal");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = test::JsonLines(r.out);
    ASSERT_EQ(lines.size(), 12u);
    const auto& before = lines[9]["values"];
    const auto& after = lines[10]["values"];
    EXPECT_EQ(before["Hero:Animator.currentStates.0"], "Idle");
    EXPECT_EQ(after["Hero:Animator.currentStates.0"], c.shoots ? "MagicAttack" : "Attack");
    EXPECT_EQ(after["Hero:FenechStats.energy.currentVal"].get<double>() <
                  before["Hero:FenechStats.energy.currentVal"].get<double>(),
              c.shoots);
  }
}

}  // namespace
}  // namespace fennec
