#include "enemies/enemy_stats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/enemy_fixture.h"
#include "platform/ui/canvas.h"

namespace fennec {
namespace {

using test::Enemy;
using test::EnemyLevel;
using test::kStill;

// What one hit does, by the state the enemy is in: a block stops it whole; otherwise
// the enemy is pushed away from the hero (at Ottalkivanie 4 m/s), loses the damage,
// shows it, and is stunned; the killing hit still shows and pushes; a hit scaled to
// below nothing is taken as nothing.
TEST(EnemyStats, AHitIsBlockedOrPushesHurtsShowsAndStuns) {
  struct Case {
    const char* what;
    float x;  // the enemy's; the hero stands at 0
    std::string stats;
    float damage;
    float health;       // after the hit
    float velocityX;    // just after
    const char* shown;  // the number's text
    const char* popUp;  // which template showed it
    bool stunned;
  };
  const Case cases[] = {
      {"blocked", 3, R"("BlockUdarov": 1)", 10, 60, 0, "10", "EnemyBlock", false},
      {"hero to the left", 3, "", 10, 50, 4, "10", "EnemyDamage", true},
      {"hero to the right", -3, "", 10, 50, -4, "10", "EnemyDamage", true},
      {"killed", 3, R"("health": { "currentVal": 5 })", 10, 0, 4, "10", "EnemyDamage", true},
      {"scaled below nothing", 3, "", -1, 60, 4, "0", "EnemyDamage", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnemyLevel level(Enemy("Slizen", c.x, 0.6f, kStill, c.stats));
    level.Begin();
    EnemyStats& stats = level.stats("Slizen");
    stats.TakeDamage(c.damage, c.damage, true);
    EXPECT_FLOAT_EQ(stats.health.CurrentVal(), c.health);
    EXPECT_FLOAT_EQ(level.body("Slizen").velocity.x, c.velocityX);
    EXPECT_EQ(level.PopUps(c.popUp), std::vector<std::string>{c.shown});
    EXPECT_EQ(level.PopUps(std::string(c.popUp) == "EnemyBlock" ? "EnemyDamage" : "EnemyBlock").size(), 0u);
    EXPECT_EQ(level.controller("Slizen").Stunned, c.stunned);
  }
}

// Two blocks: the first two hits show block numbers and leave health whole, the third
// hurts; a respawn gives both blocks back.
TEST(EnemyStats, BlocksRunOutAndComeBackAtRespawn) {
  EnemyLevel level(Enemy("Slizen", 3, 0.6f, kStill, R"("BlockUdarov": 2)"));
  level.Begin();
  EnemyStats& stats = level.stats("Slizen");
  for (int i = 0; i < 3; ++i) stats.TakeDamage(7, 7, false);
  EXPECT_EQ(level.PopUps("EnemyBlock").size(), 2u);
  EXPECT_EQ(level.PopUps("EnemyDamage"), std::vector<std::string>{"7"});
  EXPECT_FLOAT_EQ(stats.health.CurrentVal(), 53);
  EXPECT_EQ(stats.BlockUdarov, 0);
  level.controller("Slizen").Respawn();
  EXPECT_EQ(stats.BlockUdarov, 2);
  EXPECT_FLOAT_EQ(stats.health.CurrentVal(), 60);
}

// A stun runs its own length: a second hit while it runs hurts and pushes but ends
// nothing later.
TEST(EnemyStats, AHitWhileStunnedDoesNotLengthenTheStun) {
  EnemyLevel level(Enemy("Slizen", 3, 0.6f, kStill, R"("StunTime": 0.5)"));
  level.Begin();
  EnemyStats& stats = level.stats("Slizen");
  EnemyController& c = level.controller("Slizen");
  stats.TakeDamage(5, 5, true);
  level.RunSeconds(0.3);
  level.body("Slizen").velocity = {};
  stats.TakeDamage(5, 5, true);
  EXPECT_FLOAT_EQ(stats.health.CurrentVal(), 50);
  EXPECT_FLOAT_EQ(level.body("Slizen").velocity.x, 4);
  EXPECT_TRUE(c.Stunned);
  level.RunSeconds(0.25);  // 0.55 s after the first hit
  EXPECT_FALSE(c.Stunned);
}

// A stone that lands on a standing enemy stuns it long (Stunned and Idleness) for its
// stunTime and goes when the stun is over; one that lands on a stunned enemy leaves
// the long stun armed for the next hit after that stun.
TEST(EnemyStats, AFallingStoneArmsALongStun) {
  const std::string stone = R"(
    { "name": "Stone", "position": [3, 3, 0],
      "components": [ { "type": "Rigidbody2D", "gravityScale": 1 },
                      { "type": "CircleCollider2D", "radius": 0.2 },
                      { "type": "CircleCollider2D", "radius": 0.25, "isTrigger": true },
                      { "type": "StoneEnemyDamage", "damage": 10, "stunTime": 2 } ] })";
  for (bool stunnedFirst : {false, true}) {
    SCOPED_TRACE(stunnedFirst ? "on a stunned enemy" : "on a standing enemy");
    EnemyLevel level(Enemy("Slizen", 3, 0.6f, kStill, R"("StunTime": 0.5)") + "," + stone);
    level.Begin();
    EnemyStats& stats = level.stats("Slizen");
    EnemyController& c = level.controller("Slizen");
    if (stunnedFirst) {
      stats.TakeDamage(1, 1, true);
      level.body("Slizen").velocity = {};  // stays under the stone
    }
    const int frames =
        level.RunUntil([&] { return stats.health.CurrentVal() <= (stunnedFirst ? 49 : 50); }, 120);
    ASSERT_GE(frames, 0) << "the stone reached the enemy";
    if (!stunnedFirst) {
      EXPECT_TRUE(c.Stunned && c.Idleness);
      EXPECT_FLOAT_EQ(stats.ExtraStunTime, 0);
      level.RunSeconds(1.9);
      EXPECT_TRUE(c.Idleness);
      EXPECT_NE(level.e().Find("Stone"), nullptr);
      level.RunSeconds(0.2);
      EXPECT_FALSE(c.Stunned || c.Idleness);
      EXPECT_EQ(level.e().Find("Stone"), nullptr);
    } else {
      EXPECT_FLOAT_EQ(stats.ExtraStunTime, 2);
      EXPECT_FALSE(c.Idleness);
      level.RunSeconds(0.6);
      ASSERT_FALSE(c.Stunned);
      stats.TakeDamage(1, 1, true);
      EXPECT_TRUE(c.Stunned && c.Idleness);
      EXPECT_FLOAT_EQ(stats.ExtraStunTime, 0);
    }
  }
}

// Statistics on a boss part carry no controller: a hit still lands, with no stun, and
// without a hero in the scene nothing is pushed.
TEST(EnemyStats, WithoutAControllerOrAHeroAHitStillLands) {
  test::TestEngine engine;
  GameObject& part = engine->CreateObject("Part");
  part.SetTag("Enemy");
  part.AddComponent<Rigidbody2D>().gravityScale = 0;
  auto& stats = part.AddComponent<EnemyStats>();
  stats.health.maxValue = stats.health.currentVal = 30;
  stats.Ottalkivanie = 5;
  engine.Run(1);
  stats.TakeDamage(10, 10, true);
  EXPECT_FLOAT_EQ(stats.health.CurrentVal(), 20);
  EXPECT_FLOAT_EQ(part.GetComponent<Rigidbody2D>()->velocity.x, 0);
  engine.Run(30);
  EXPECT_FLOAT_EQ(stats.health.CurrentVal(), 20);
}

// With the hero's bonus crystals on, a crystal comes out of 9 hits in 20 on average.
TEST(EnemyStats, BonusCrystalsComeOutOfAboutNineHitsInTwenty) {
  EnemyLevel level(
      Enemy("Slizen", 3, 0.6f, kStill,
            R"("health": { "initialMaxValue": 100000, "maxValue": 100000, "currentVal": 100000 })"));
  level.Begin();
  EnemyStats& stats = level.stats("Slizen");
  stats.TakeDamage(1, 1, true);
  EXPECT_EQ(level.Count("Crystal"), 0) << "none without the booster";
  level.stats().bonusCrystals = true;
  constexpr int kHits = 2000;
  for (int i = 0; i < kHits; ++i) stats.TakeDamage(1, 1, true);
  const double share = static_cast<double>(level.Count("Crystal")) / kHits;
  EXPECT_NEAR(share, 0.45, 0.04);
}

// The bar over an ordinary enemy shows from its first hit (a blocked one too), goes at
// death and stays hidden after the respawn until the next hit.
TEST(EnemyStats, TheHealthBarShowsFromTheFirstHitToDeath) {
  EnemyLevel level(
      Enemy("Slizen", 3, 0.6f, std::string(kStill) + R"(, "RespawnTime": 1)", R"("BlockUdarov": 1)"));
  level.Begin();
  Canvas& bar = *level.Find("Slizen/Rig/HealthCanvas").GetComponent<Canvas>();
  EXPECT_FALSE(bar.enabled());
  level.stats("Slizen").TakeDamage(1, 1, true);
  EXPECT_TRUE(bar.enabled()) << "shown by a blocked hit";
  level.stats("Slizen").TakeDamage(100, 100, true);
  ASSERT_GE(level.RunUntil([&] { return !bar.enabled(); }, 120), 0);
  ASSERT_GE(level.RunUntil([&] { return level.stats("Slizen").isAlive(); }, 240), 0);
  EXPECT_FALSE(bar.enabled());
  level.stats("Slizen").TakeDamage(1, 1, true);
  EXPECT_TRUE(bar.enabled());
}

}  // namespace
}  // namespace fennec
