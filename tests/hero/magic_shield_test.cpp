#include "hero/magic_shield.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hero/hero_level.h"
#include "hero/stand_ins.h"

namespace fennec {
namespace {

using test::HeroLevel;
using test::RecordingStats;

constexpr double kFrame = 1.0 / 60;

// A shield 3 m up at x -3 with its three layers, an enemy behind it, and a shot flying
// at it from x -6: the hero's own (it hurts enemies) or an enemy's.
std::string Scene(bool heroShot, bool deactivate) {
  return std::string(R"(
    { "name": "Shield", "position": [-3, 3, 0],
      "components": [ { "type": "BoxCollider2D", "size": [0.6, 2] },
                      { "type": "MagicShield", "Deactivate": )") +
         (deactivate ? "true" : "false") + R"( } ],
      "children": [ { "name": "shit1" }, { "name": "shit2" }, { "name": "shit3" } ] },
    { "name": "Behind", "tag": "Enemy", "layer": "Enemy", "position": [-2, 3, 0],
      "components": [ { "type": "BoxCollider2D", "size": [0.8, 1.2] },
                      { "type": "RecordingStats", "health": { "maxValue": 100, "currentVal": 100 } } ] },
    { "template": "HeroBulletRight", "name": "Shot", "position": [-6, 3, 0],
      "components": [ { "type": "Rigidbody2D", "velocity": [12, 0] },
                      { "type": "Damage", "damage": 10, "toEnemy": )" +
         (heroShot ? "true" : "false") + " } ] }";
}

// A hero's shot is swallowed (the enemy behind is not hurt); the layers then flicker five
// times, 0.1 s hidden and 0.1 s shown with the middle one mirrored, and the shield
// vanishes 1 s after the hit, its object switched off too when the level asks.
TEST(MagicShield, AHerosShotIsSwallowedAndTheShieldFlickersAndVanishes) {
  for (bool deactivate : {false, true}) {
    SCOPED_TRACE(deactivate ? "deactivated" : "kept");
    HeroLevel level(Scene(true, deactivate));
    level.Begin();
    GameObject& shield = level.Find("Shield");
    ASSERT_GE(level.RunUntil([&] { return level.e().Find("Shot") == nullptr; }), 0);
    const double hit = level.e().time().time;
    struct Change {
      double at;
      float shown, middle;
    };
    std::vector<Change> changes;
    float shown = 1;
    ASSERT_GE(level.RunUntil([&] {
      const float now = level.Find("Shield/shit1").transform().localScale().x;
      if (now != shown)
        changes.push_back(
            {level.e().time().time - hit, now, level.Find("Shield/shit2").transform().localScale().x});
      shown = now;
      return !level.Find("Shield").GetComponent<MagicShield>()->active;
    }),
              0);
    const double vanished = level.e().time().time - hit;
    ASSERT_EQ(changes.size(), 10u);
    for (size_t i = 0; i < changes.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(changes[i].at, 0.1 * static_cast<double>(i + 1), kFrame);
      EXPECT_EQ(changes[i].shown, i % 2 == 0 ? 0 : 1);
      EXPECT_EQ(changes[i].middle, i % 2 == 0 ? 0 : -1) << "the middle layer mirrored";
    }
    EXPECT_NEAR(vanished, 1.0, kFrame);
    EXPECT_EQ(shield.transform().localScale(), Vector3(0, 0, 0));
    EXPECT_EQ(shield.activeSelf(), !deactivate);
    EXPECT_TRUE(level.Find("Behind").GetComponent<RecordingStats>()->hits.empty());

    // Brought back by the level, at the scale it had.
    shield.GetComponent<MagicShield>()->Activate();
    EXPECT_TRUE(shield.activeSelf());
    EXPECT_EQ(shield.transform().localScale(), Vector3(1, 1, 1));
    EXPECT_TRUE(shield.GetComponent<MagicShield>()->active);
  }
}

// An enemy's shot stops at the shield as at a wall, and the shield stays.
TEST(MagicShield, AnEnemysShotLeavesItStanding) {
  HeroLevel level(Scene(false, false));
  level.Begin();
  ASSERT_GE(level.RunUntil([&] { return level.e().Find("Shot") == nullptr; }), 0);
  level.RunSeconds(1.5);
  const MagicShield& shield = *level.Find("Shield").GetComponent<MagicShield>();
  EXPECT_TRUE(shield.active);
  EXPECT_EQ(level.Find("Shield/shit1").transform().localScale(), Vector3(1, 1, 1));
  EXPECT_EQ(level.Find("Shield").transform().localScale(), Vector3(1, 1, 1));
}

}  // namespace
}  // namespace fennec
