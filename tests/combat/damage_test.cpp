/*
 * Checks how health falls, how invulnerability windows open and end, and what a damage component
 * does to enemies, the hero, breakables and oil. The contact tests place colliders already
 * overlapping, run a few frames for physics to report the touch, and then read health, flags or
 * counters. Frame counts matter: 60 frames make one second of game time, so they place a check
 * before or after a window's end.
 */
#include <gtest/gtest.h>

#include "combat/combat_fixture.h"
#include "enemies/bullet.h"
#include "mechanisms/destoyed_object.h"
#include "mechanisms/oil.h"

namespace fennec {
namespace {

using test::CombatScene;

TEST(BasicStats, HitsLandUntilDeathAndTheWindowIsTheCallersToStart) {
  CombatScene s;
  BasicStats& v = s.Victim("Crate", "Enemy", {0, 0}, 30, 0.5f);
  // The first argument is what health loses: two hits of 10 take 30 to 10, and the 99 leaves no
  // mark on it.
  v.TakeDamage(10, 99, true);
  v.TakeDamage(10, 99, true);  // the base starts no window: both land
  EXPECT_EQ(v.health.CurrentVal(), 10);
  v.MakeImmortal();
  v.TakeDamage(10, 10, false);
  EXPECT_EQ(v.health.CurrentVal(), 10);
  s.engine.Run(31);  // 0.517 s of game time
  EXPECT_FALSE(v.Immortal);
  v.TakeDamage(25, 0, false);
  EXPECT_EQ(v.health.CurrentVal(), 0);
  EXPECT_FALSE(v.isAlive());
  v.TakeDamage(5, 0, false);  // nothing happens to the dead
  v.RestoreStats();
  EXPECT_EQ(v.health.CurrentVal(), 30);
  v.Kill();
  EXPECT_TRUE(v.killed);
  EXPECT_EQ(v.health.CurrentVal(), 0);
}

TEST(BasicStats, OverlappingWindowsEndWithTheFirst) {
  CombatScene s;
  BasicStats& v = s.Victim("Crate", "Enemy", {0, 0}, 30, 0.5f);
  v.MakeImmortal();
  s.engine.Run(15);  // 0.25 s
  // Alone, this window would last until 0.75 s. The end of the first at 0.5 s clears the Immortal
  // flag they share, so at 0.517 s the victim can already be hurt.
  v.MakeImmortal();  // a second window beside the first
  s.engine.Run(16);  // 0.517 s: the first has ended
  EXPECT_FALSE(v.Immortal);
}

TEST(Damage, ABulletThatTouchesTwoEnemiesHurtsOnlyTheFirst) {
  CombatScene s;
  BasicStats& first = s.Victim("First", "Enemy", {0, 0}, 50);
  BasicStats& second = s.Victim("Second", "Enemy", {0.5f, 0}, 50);
  const RigidbodyType2D kinematic = RigidbodyType2D::Kinematic;
  // The shot spans x from -0.5 to 1, so it overlaps both enemies, which span -0.5 to 0.5 and 0 to
  // 1.
  GameObject& shot = s.Box("Shot", "Bullets", {0.25f, 0}, {1.5f, 0.3f}, true, &kinematic);
  shot.AddComponent<Bullet>();
  auto& d = shot.AddComponent<Damage>();
  d.toEnemy = true;
  d.damage = 12;
  d.damageToShow = 15;
  // A Ref turns false once its object is destroyed, so the shot's fate can be read without
  // touching freed memory.
  Ref<GameObject> shotRef(&shot);
  s.engine.Run(3);
  // The sum, 100 - 12, leaves open which enemy is met first; had both been hit it would be 76. The
  // 15 in damageToShow does not count against health.
  EXPECT_EQ(first.health.CurrentVal() + second.health.CurrentVal(), 88) << "exactly one enemy was hurt";
  EXPECT_FALSE(shotRef) << "the bullet goes after its hit";
}

TEST(Damage, AZeroDamageShotHurtsNoEnemyButStillAsksForDestroyBullet) {
  CombatScene s;
  BasicStats& enemy = s.Victim("Enemy", "Enemy", {0, 0}, 50);
  const RigidbodyType2D kinematic = RigidbodyType2D::Kinematic;
  GameObject& shot = s.Box("Shot", "Bullets", {0, 0}, {0.5f, 0.5f}, true, &kinematic);
  // The probe only counts and destroys nothing, so the shot outlives the request and the counter
  // can be read after the run.
  auto& probe = shot.AddComponent<test::BulletProbe>();
  auto& d = shot.AddComponent<Damage>();
  d.toEnemy = true;
  s.engine.Run(3);
  EXPECT_EQ(enemy.health.CurrentVal(), 50);
  EXPECT_EQ(probe.destroyRequests, 1);
}

TEST(Damage, AHazardForEverybodyHurtsAnEnemyOncePerWindowUntilItDies) {
  CombatScene s;
  BasicStats& enemy = s.Victim("Enemy", "Enemy", {0, 0}, 25, 0.5f);
  Damage& lava = s.Zone("Lava", {0, 0}, {2, 2}, 10);
  lava.toEverybody = true;
  s.engine.Run(3);  // enters: 25 -> 15, window opens
  EXPECT_EQ(enemy.health.CurrentVal(), 15);
  EXPECT_TRUE(lava.isInTouch);
  // By now 23 frames, about 0.38 s, have passed since the start, short of the 0.5 s window.
  s.engine.Run(20);  // still inside the window
  EXPECT_EQ(enemy.health.CurrentVal(), 15);
  s.engine.Run(20);  // the window ended: once more
  EXPECT_EQ(enemy.health.CurrentVal(), 5);
  // The last hit takes 10 from the remaining 5: health stops at 0, and the touch is dropped
  // although the enemy still overlaps the lava.
  s.engine.Run(60);
  EXPECT_EQ(enemy.health.CurrentVal(), 0);
  EXPECT_FALSE(lava.isInTouch);
}

TEST(Damage, TheHeroIsKnockedAwayAndSlowedAndLeavingEndsTheTouch) {
  CombatScene s;
  const RigidbodyType2D dynamic = RigidbodyType2D::Dynamic;
  // The hero spans x from 0.35 to 0.85 and the spikes end at 0.5, so they overlap by 0.15 with the
  // hero's centre to the right, which sets the direction of the push.
  GameObject& hero = s.Box("Hero", "Player", {0.6f, 0}, {0.5f, 1}, false, &dynamic);
  auto& stats = hero.AddComponent<BasicStats>();
  stats.health.maxValue = stats.health.currentVal = 100;
  Damage& spikes = s.Zone("Spikes", {0, 0}, {1, 1}, 20);
  spikes.pushout = true;
  s.engine.Run(2);  // one physics step: the hero is inside
  // The touch, then the kept contact of the same frame: the plain stats start no window.
  EXPECT_EQ(stats.health.CurrentVal(), 60);
  s.engine.Run(1);
  auto* body = hero.GetComponent<Rigidbody2D>();
  EXPECT_GT(body->velocity.x, 3.9f);  // 200 × 0.02 s ÷ 1 kg, away from the spikes (to the right)
  EXPECT_GT(body->velocity.y, 7.9f);  // 400 × 0.02 s ÷ 1 kg
  EXPECT_LT(stats.health.CurrentVal(), 60);
  s.engine.Run(30);
  EXPECT_FALSE(spikes.isInTouch);  // knocked out of the zone
  // Health is compared with itself ten frames later, so the test need not know how many hits
  // landed before the hero got out.
  const float after = stats.health.CurrentVal();
  s.engine.Run(10);
  EXPECT_EQ(stats.health.CurrentVal(), after);
}

TEST(Damage, TriggerShapesOfTheHeroAndOtherTagsAreIgnored) {
  CombatScene s;
  GameObject& sensor = s.Box("Sensor", "Player", {0, 0}, {0.5f, 0.5f}, true);
  auto& stats = sensor.AddComponent<BasicStats>();
  stats.health.maxValue = stats.health.currentVal = 100;
  BasicStats& rock = s.Victim("Rock", "Untagged", {0, 0}, 100);
  const RigidbodyType2D kinematic = RigidbodyType2D::Kinematic;
  // Built with Box instead of Zone to give the zone a body: the sensor has none, and two bodyless
  // colliders never touch, so its health would stay at 100 without the filter being tried.
  GameObject& zone = s.Box("Zone", "Untagged", {0, 0}, {2, 2}, true, &kinematic);
  zone.AddComponent<Damage>().damage = 10;
  s.engine.Run(5);
  EXPECT_EQ(stats.health.CurrentVal(), 100);
  EXPECT_EQ(rock.health.CurrentVal(), 100);
}

// Which kinds of damage break what: the hero's shots and hazards for everybody do, the
// enemies' do not, and only a breakable with the tag "Destroyable" breaks.
TEST(Damage, BreaksATaggedBreakableOnlyWhenItHurtsEnemiesOrEverybody) {
  struct Case {
    const char* what;
    bool toEnemy, toEverybody;
    const char* tag;
    bool breakable;
    bool broken;
    int destroyRequests;
  };
  const Case cases[] = {
      {"a hero's shot", true, false, "Destroyable", true, true, 1},
      {"a hazard for everybody", false, true, "Destroyable", true, true, 1},
      // Both branches ask; the second finds it already breaking.
      {"a hero's shot that hurts everybody", true, true, "Destroyable", true, true, 2},
      {"an enemy's shot", false, false, "Destroyable", true, false, 0},
      {"an untagged breakable", true, true, "Untagged", true, false, 0},
      {"a tagged object that cannot break", true, true, "Destroyable", false, false, 0},
  };
  for (const Case& c : cases) {
    CombatScene s;
    const RigidbodyType2D kinematic = RigidbodyType2D::Kinematic;
    GameObject& crate = s.Box("Crate", c.tag, {0, 0}, {1, 1}, false, &kinematic);
    if (c.breakable) crate.AddComponent<DestoyedObject>();
    Damage& zone = s.Zone("Zone", {0, 0}, {2, 2}, 10);
    zone.toEnemy = c.toEnemy;
    zone.toEverybody = c.toEverybody;
    // The probe sits on the zone, since the request goes to the object that deals the damage.
    auto& probe = zone.gameObject().AddComponent<test::BulletProbe>();
    Ref<GameObject> crateRef(&crate);
    s.engine.Run(3);
    EXPECT_EQ(!crateRef, c.broken) << c.what;
    EXPECT_EQ(probe.destroyRequests, c.destroyRequests) << c.what;
    EXPECT_FALSE(zone.isInTouch) << c.what << ": a breakable is no victim to keep hurting";
  }
}

// Only damage for everybody lights oil, whatever hits it and whatever its tag.
TEST(Damage, LightsAnOilPoolOnlyWhenItHurtsEverybody) {
  struct Case {
    const char* what;
    bool toEnemy, toEverybody;
    const char* tag;
    bool lit;
  };
  const Case cases[] = {
      {"a hazard for everybody", false, true, "Untagged", true},
      {"a hero's shot that hurts everybody", true, true, "Untagged", true},
      {"oil tagged as an enemy, hit by a hazard for everybody", false, true, "Enemy", true},
      {"a hero's shot", true, false, "Untagged", false},
      {"an enemy's shot", false, false, "Untagged", false},
  };
  for (const Case& c : cases) {
    CombatScene s;
    GameObject& pool = s.Box("Oil", c.tag, {0, 0}, {2, 0.5f}, true);
    GameObject& fire = s.engine->CreateObject("Fire", &pool);
    fire.SetActive(false);
    pool.AddComponent<Oil>().fire = &fire;
    const RigidbodyType2D kinematic = RigidbodyType2D::Kinematic;
    // The pool has no body, so the shot must carry one for the two triggers to meet.
    GameObject& shot = s.Box("Shot", "Bullets", {0, 0}, {0.3f, 0.3f}, true, &kinematic);
    auto& d = shot.AddComponent<Damage>();
    d.damage = 5;
    d.toEnemy = c.toEnemy;
    d.toEverybody = c.toEverybody;
    s.engine.Run(3);
    EXPECT_EQ(fire.activeSelf(), c.lit) << c.what;
  }
}

}  // namespace
}  // namespace fennec
