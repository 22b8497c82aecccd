#include "enemies/enemy_damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "enemies/enemy_fixture.h"
#include "platform/render/text_mesh.h"
#include "support/allocation_counter.h"

namespace fennec {
namespace {

using test::Enemy;
using test::EnemyLevel;

// A pop-up number fades out over 2 s and is gone after 4 s, on the "Forground" layer
// above everything there.
TEST(EnemyDamage, ANumberFadesOverTwoSecondsAndGoesAfterFour) {
  EnemyLevel level(Enemy("Slizen", 3, 0.6f, test::kStill));
  level.Begin();
  level.stats("Slizen").TakeDamage(12.5f, 12.5f, true);
  ASSERT_EQ(level.PopUps("EnemyDamage"), std::vector<std::string>{"12.5"});
  level.Run(1);
  GameObject& number = *level.e().Find("EnemyDamage");
  TextMesh& text = *number.GetComponentInChildren<TextMesh>();
  EXPECT_EQ(text.sortingLayerName, "Forground");
  EXPECT_EQ(text.sortingOrder, EnemyDamage::kSortingOrder);
  const struct {
    double at;  // seconds after the hit
    float alpha;
  } marks[] = {{1, 0.5f}, {1.5, 0.25f}};
  double now = 1.0 / 60;
  for (const auto& m : marks) {
    level.RunSeconds(m.at - now);
    now = m.at;
    EXPECT_NEAR(text.material.color.a, m.alpha, 0.02) << m.at;
  }
  level.RunSeconds(3.9 - now);
  EXPECT_EQ(level.Count("EnemyDamage"), 1);
  EXPECT_NEAR(text.material.color.a, 0, 1e-6);
  level.RunSeconds(0.2);
  EXPECT_EQ(level.Count("EnemyDamage"), 0);
}

// The hero's numbers carry the same lifetime: a long contact with a spike leaves no
// pile of them behind.
TEST(EnemyDamage, TheHerosNumbersGoToo) {
  const std::string spike = R"({ "name": "Spike", "position": [0, 0.25, 0],
      "components": [ { "type": "BoxCollider2D", "size": [1.2, 0.5], "isTrigger": true },
                      { "type": "Damage", "damage": 1 } ] })";
  EnemyLevel level(spike);
  level.Begin();
  int most = 0;
  for (int s = 0; s < 20; ++s) {
    level.stats().health.SetCurrentVal(100);
    level.RunSeconds(1);
    most = std::max(most, level.Count("FenechDamage"));
  }
  EXPECT_GT(most, 0);
  EXPECT_LE(most, 5) << "one hit a second (the hero's 1 s window), each gone after 4 s";
}

// A fight allocates nothing once warm: numbers, blocks and flashes come from pools.
TEST(EnemyDamage, AWarmFightAllocatesNothing) {
  // It sees the hero, so it comes back each time a hit pushes it off.
  EnemyLevel level(
      Enemy("Slizen", 1.2f, 0.6f, R"("canPatrol": false)",
            R"("health": { "initialMaxValue": 100000, "maxValue": 100000, "currentVal": 100000 })"));
  level.Begin();
  EnemyStats& enemy = level.stats("Slizen");
  float lowest = 100;
  auto fight = [&](int seconds) {
    for (int s = 0; s < seconds * 4; ++s) {
      if (s % 8 == 0) enemy.TakeDamage(3, 3, true);  // every 2 s, leaving it time to strike
      lowest = std::min(lowest, level.stats().health.CurrentVal());
      level.stats().health.SetCurrentVal(100);
      level.RunSeconds(0.25);
    }
  };
  fight(10);
  test::AllocationCounter count;
  fight(10);
  EXPECT_EQ(count.allocations(), 0u);
  EXPECT_LT(lowest, 100) << "the enemy fought back";
}

}  // namespace
}  // namespace fennec
