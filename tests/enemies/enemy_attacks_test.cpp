#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/damage.h"
#include "enemies/air_melee_attacker.h"
#include "enemies/enemy_fixture.h"
#include "enemies/melee_attacker.h"
#include "platform/animation/animator.h"
#include "platform/core/time.h"

namespace fennec {
namespace {

using test::Enemy;
using test::EnemyLevel;

bool InState(EnemyLevel& level, const std::string& enemy, const char* state) {
  return level.Find(enemy).GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName(state);
}

// A melee enemy next to the hero attacks; its zone deals the blow for 0.2 s from
// "AttackDelay" into the attack state, and the hero is hit once in that attack.
TEST(EnemyAttacks, TheMeleeZoneIsLiveForItsWindowAndHitsOnce) {
  EnemyLevel level(Enemy("Slizen", 1.2f, 0.6f, R"("canPatrol": false, "canSeeForward": false)"));
  level.Begin();
  Damage& zone = *level.Find("Slizen/Rig/AttackZone").GetComponent<Damage>();
  const float delay = level.Find("Slizen").GetComponent<MeleeAttacker>()->attackDelay;
  // The first attack began as the level started: the next one is watched whole.
  ASSERT_GE(level.RunUntil([&] { return !InState(level, "Slizen", "Attack"); }, 120), 0);
  ASSERT_GE(level.RunUntil([&] { return InState(level, "Slizen", "Attack"); }, 120), 0);
  const double began = level.e().time().time;
  const float health = level.stats().health.CurrentVal();
  std::vector<double> live;
  std::vector<float> healths;
  while (InState(level, "Slizen", "Attack")) {
    level.Run(1);
    if (zone.enabled()) live.push_back(level.e().time().time - began);
    healths.push_back(level.stats().health.CurrentVal());
  }
  ASSERT_FALSE(live.empty());
  EXPECT_NEAR(live.front(), delay, 1.0 / 60 + 1e-6);
  EXPECT_GE(live.front() + 1e-6, delay);
  EXPECT_NEAR(live.back() - live.front(), 0.2 - 1.0 / 60, 1.0 / 60 + 1e-6);
  EXPECT_FALSE(zone.enabled());
  EXPECT_FLOAT_EQ(zone.damage, 0);
  int drops = 0;
  float before = health;
  for (float h : healths) {
    if (h < before) ++drops;
    before = h;
  }
  EXPECT_EQ(drops, 1);
  EXPECT_FLOAT_EQ(level.stats().health.CurrentVal(), health - 20);
}

// A flyer within 2 m across dives to where the hero stood; it strikes if the hero is
// still in its reach, and flies back either way, turned for home.
TEST(EnemyAttacks, AFlyerDivesToWhereTheHeroWasAndFliesBack) {
  for (bool stays : {true, false}) {
    SCOPED_TRACE(stays ? "the hero stays" : "the hero leaves");
    EnemyLevel level(Enemy("Bat", 1.5f, 3, R"("canPatrol": false)"));
    level.Begin();
    EnemyController& bat = level.controller("Bat");
    auto& dive = *level.Find("Bat").GetComponent<AirMeleeAttacker>();
    ASSERT_TRUE(bat.performingAirAttack || dive.attackingHero);
    const Vector3 home = dive.originPoint;
    const Vector3 target = dive.destinationPoint;
    EXPECT_NEAR(target.x, level.hero().transform().position().x, 0.05);
    if (!stays) level.hero().transform().SetPosition({-8, 0.6f, 0});
    const float health = level.stats().health.CurrentVal();
    ASSERT_GE(level.RunUntil([&] { return !dive.goingToHero; }, 120), 0);
    // Within 0.5 it stops going there, and the same step may take it 0.1 back.
    EXPECT_LT(Vector3::Distance(level.Find("Bat").transform().position(), target), 0.61f);
    ASSERT_GE(level.RunUntil([&] { return !bat.performingAirAttack; }, 240), 0);
    EXPECT_NEAR(Vector3::Distance(level.Find("Bat").transform().position(), home), 0, 1e-4);
    EXPECT_FLOAT_EQ(level.stats().health.CurrentVal(), stays ? health - 15 : health);
  }
}

// A dead flyer falls (gravity 3, its height no longer held, its turn still held), lands,
// counts one kill and comes back where it flew.
TEST(EnemyAttacks, ADeadFlyerFallsLandsAndComesBack) {
  EnemyLevel level(Enemy("Bat", 6, 3, R"("canPatrol": false, "RespawnTime": 1)"));
  level.Begin();
  Rigidbody2D& body = level.body("Bat");
  level.stats("Bat").TakeDamage(1000, 1000, true);
  ASSERT_GE(level.RunUntil([&] { return InState(level, "Bat", "Fall"); }, 60), 0);
  EXPECT_FLOAT_EQ(body.gravityScale, 3);
  EXPECT_EQ(body.constraints, 4) << "the turn stays held; no height flag was there to clear";
  ASSERT_GE(level.RunUntil([&] { return level.kills() == 1; }, 240), 0);
  EXPECT_LT(level.Find("Bat").transform().position().y, 1);
  ASSERT_GE(level.RunUntil([&] { return level.stats("Bat").isAlive(); }, 120), 0);
  EXPECT_NEAR(level.Find("Bat").transform().position().y, 3, 1e-4);
  EXPECT_FLOAT_EQ(body.gravityScale, 0);
  EXPECT_EQ(body.constraints, 4);
  level.RunSeconds(1);
  EXPECT_NEAR(level.Find("Bat").transform().position().y, 3, 0.01) << "it flies, not falls";
  EXPECT_EQ(level.kills(), 1);
}

}  // namespace
}  // namespace fennec
