#include "hero/weapon.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "hero/hero_level.h"
#include "hero/stand_ins.h"
#include "mechanisms/destoyed_object.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/render/particle_system.h"

namespace fennec {
namespace {

using test::HeroLevel;
using test::RecordingStats;

// The hero stands at x 0 facing right; its sword reaches a circle of 0.5 m around
// (0.6, 0.705). An enemy is a kinematic body with its statistics and a box 0.8 x 1.2
// standing on the ground at `x`, plus whatever children `children` gives.
std::string Enemy(const std::string& name, float x, const std::string& children = "") {
  return R"({ "name": ")" + name + R"(", "tag": "Enemy", "layer": "Enemy", "position": [)" +
         std::to_string(x) +
         R"(, 0.6, 0],
      "components": [ { "type": "Rigidbody2D", "bodyType": "Kinematic" }, { "type": "BoxCollider2D", "size": [0.8, 1.2] },
                      { "type": "RecordingStats", "health": { "maxValue": 1000, "currentVal": 1000 } } ],
      "children": [ )" +
         children + " ] }";
}

// The save that makes the shown and the applied sword damage differ: 5 attack points
// show 25; a first play with 250 crystals has exponent 2, which applies R(25 × 0.85²) = 18.
void HardenedSword(HeroLevel& level) {
  level.saved().AttackPoints = 5;
  level.saved().FullCrystals = 250;
}

Weapon& Sword(HeroLevel& level) { return *level.Find("Hero/Rig/WeaponTrigger").GetComponent<Weapon>(); }

bool Playing(HeroLevel& level, const std::string& child) {
  return level.Find("Hero/Rig/" + child).GetComponent<ParticleSystem>()->isPlaying();
}

// Every enemy in reach is hit once per strike whatever the number of its shapes there; a
// shape on a child counts for the enemy whose body it moves with, even when the enemy's
// own shape is out of reach.
TEST(Weapon, AStrikeHitsEachEnemyInReachOnceWhateverItsShapes) {
  struct Case {
    const char* what;
    std::string objects;
    std::map<std::string, size_t> hits;
  };
  const std::string head = R"({ "name": "Head", "position": [0, 0.75, 0],
                                "components": [ { "type": "CircleCollider2D", "radius": 0.3 } ] })";
  const std::string arm = R"({ "name": "Arm", "position": [-0.8, 0, 0],
                               "components": [ { "type": "CircleCollider2D", "radius": 0.2 } ] })";
  const Case cases[] = {
      {"two shapes of one enemy", Enemy("Dummy", 1, head), {{"Dummy", 1}}},
      {"two enemies", Enemy("Dummy", 1, head) + "," + Enemy("Other", 0.9), {{"Dummy", 1}, {"Other", 1}}},
      {"only a child's shape in reach", Enemy("Dummy", 1.6, arm), {{"Dummy", 1}}},
      {"an enemy out of reach and a plain box in it",
       Enemy("Dummy", 3) + R"(, { "name": "Box", "position": [1, 0.6, 0],
                                  "components": [ { "type": "BoxCollider2D", "size": [0.6, 0.6] } ] })",
       {{"Dummy", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeroLevel level(c.objects);
    HardenedSword(level);
    level.Begin();
    Weapon& sword = Sword(level);
    size_t hitAny = 0;
    for (const auto& [name, n] : c.hits) hitAny += n;
    EXPECT_EQ(sword.PerformAttack(), hitAny > 0);
    EXPECT_EQ(sword.currentEnemyStats.size(), hitAny);
    EXPECT_EQ(Playing(level, "KrestSlash"), hitAny > 0);
    EXPECT_EQ(Playing(level, "LineSlash"), hitAny > 0);
    for (const auto& [name, expected] : c.hits) {
      const auto& stats = *level.Find(name).GetComponent<RecordingStats>();
      ASSERT_EQ(stats.hits.size(), expected) << name;
      for (const RecordingStats::Hit& hit : stats.hits) {
        EXPECT_GE(hit.damage, 17);
        EXPECT_LE(hit.damage, 19);
        EXPECT_EQ(hit.damageToShow - hit.damage, 25 - 18) << "one random step for both numbers";
        EXPECT_TRUE(hit.canBeBlocked);
      }
    }
  }
}

// Both numbers of a hit move by the same whole number from -1 to 1, and each of the three
// comes up.
TEST(Weapon, TheRandomStepIsAWholeNumberFromMinusOneToOne) {
  HeroLevel level(Enemy("Dummy", 1));
  HardenedSword(level);
  level.Begin();
  const FenechStats& hero = level.stats();
  ASSERT_EQ(hero.FenechAttackDamageToAply(), 18);
  for (int i = 0; i < 60; ++i) Sword(level).PerformAttack();
  std::set<float> steps;
  for (const RecordingStats::Hit& hit : level.Find("Dummy").GetComponent<RecordingStats>()->hits) {
    steps.insert(hit.damage - hero.FenechAttackDamageToAply());
    EXPECT_EQ(hit.damageToShow - hero.FenechAttackDamageToShow(),
              hit.damage - hero.FenechAttackDamageToAply());
  }
  EXPECT_EQ(steps, (std::set<float>{-1, 0, 1}));
}

// A breakable breaks at the first strike; one that takes several (`Multiple`) with
// `count` 2 takes three: two that play its hit, its sound and its animation and use up
// one hit each, whatever the number of its shapes in reach, and a third that breaks it.
TEST(Weapon, ABreakableThatTakesSeveralHitsLosesOnePerStrikeThenBreaks) {
  struct Case {
    const char* what;
    bool multiple;
    bool twoShapes;
    int strikesToBreak;
  };
  const Case cases[] = {
      {"plain", false, false, 1},
      {"several hits", true, false, 3},
      {"several hits, two shapes in reach", true, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeroLevel level(
        std::string(R"({ "name": "Crate", "tag": "Destroyable", "position": [1, 0.4, 0],
        "components": [ { "type": "BoxCollider2D", "size": [0.6, 0.6] },)") +
        (c.twoShapes ? R"({ "type": "CircleCollider2D", "offset": [-0.2, 0.3], "radius": 0.2 },)" : "") +
        R"( { "type": "DestoyedObject", "Multiple": )" + (c.multiple ? "true" : "false") +
        R"(, "count": 2 },
            { "type": "Animation", "clips": [ { "name": "Hit", "length": 0.3 } ], "clip": "Hit", "playAutomatically": false },
            { "type": "AudioSource", "playOnAwake": false },
            { "type": "ParticleSystem", "playOnAwake": false, "loop": false, "duration": 0.2 } ] })");
    level.Begin();
    GameObject& crate = level.Find("Crate");
    auto& breakable = *crate.GetComponent<DestoyedObject>();
    auto& clip = *crate.GetComponent<Animation>();
    auto& sound = *crate.GetComponent<AudioSource>();
    sound.clip.length = 1;
    for (int strike = 1; strike < c.strikesToBreak; ++strike) {
      SCOPED_TRACE(strike);
      clip.Stop();
      sound.Stop();
      EXPECT_FALSE(Sword(level).PerformAttack());
      EXPECT_EQ(breakable.count, 2 - strike);
      EXPECT_FALSE(breakable.AlreadyDestroing());
      EXPECT_TRUE(clip.isPlaying());
      EXPECT_TRUE(sound.isPlaying());
      EXPECT_TRUE(crate.GetComponent<ParticleSystem>()->isPlaying());
      EXPECT_TRUE(Playing(level, "KrestSlash"));
      level.Run(1);
    }
    EXPECT_FALSE(Sword(level).PerformAttack());
    EXPECT_TRUE(breakable.AlreadyDestroing());
    EXPECT_EQ(breakable.count, c.multiple ? 0 : 2);
    EXPECT_EQ(Sword(level).currentDestroyableObjects.size(), 1u);
    level.Run(1);
    EXPECT_EQ(level.e().Find("Crate"), nullptr) << "gone at the end of the frame";
  }
}

// The delays reach the hero's animator as floats, which its controller declares them:
// an attack state reads "AttackDelay1" back when it begins.
TEST(Weapon, PublishesItsDelaysToTheHerosAnimator) {
  HeroLevel level;
  level.Begin();
  const Weapon& sword = Sword(level);
  EXPECT_GT(sword.attackDelay1, 0);
  EXPECT_EQ(level.animator().GetFloat("AttackDelay1"), sword.attackDelay1);
  EXPECT_EQ(level.animator().GetFloat("AttackDelay2"), sword.attackDelay2);
  EXPECT_EQ(sword.fenech.get(), &level.hero());
  EXPECT_EQ(sword.fenechStats.get(), &level.stats());
}

}  // namespace
}  // namespace fennec
