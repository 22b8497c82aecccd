#include "enemies/bullet.h"

#include <gtest/gtest.h>

#include <string>

#include "hero/hero_level.h"
#include "hero/stand_ins.h"
#include "mechanisms/destoyed_object.h"
#include "platform/scene/scene.h"

namespace fennec {
namespace {

using test::HeroLevel;
using test::RecordingStats;

constexpr double kFrame = 1.0 / 60;

// A hero's shot 3 m up, flying right at 12 m/s from x -6 with a damage of 10, towards
// whatever stands at x -3; the hero stays out of the way at x 0.
const char* const kShot = R"(
    { "template": "HeroBulletRight", "name": "Shot", "position": [-6, 3, 0],
      "components": [ { "type": "Rigidbody2D", "velocity": [12, 0] }, { "type": "Damage", "damage": 10 } ] })";

std::string Target(const std::string& name, const std::string& tagAndLayer, const std::string& components,
                   const std::string& children = "", float x = -3) {
  return R"({ "name": ")" + name + R"(", )" + tagAndLayer + R"(, "position": [)" + std::to_string(x) +
         R"(, 3, 0], "components": [ )" + components + R"( ], "children": [ )" + children + " ] }";
}

int Live(HeroLevel& level, const std::string& name) {
  int n = 0;
  Scene& scene = *level.e().scenes().activeScene();
  for (size_t i = 0; i < scene.rootCount(); ++i) {
    if (scene.root(i).name() == name && !scene.root(i).destroyQueued()) ++n;
  }
  return n;
}

// What a flying shot does with what it meets: an enemy (its solid shape or its trigger
// area) takes the hit and the shot goes; a breakable breaks; a solid thing on the
// obstacle layers stops it; a plain trigger area, a thing on another layer and an oil
// pool (which it lights) let it fly on.
TEST(Bullet, AShotHurtsBreaksStopsOrFliesOnByWhatItMeets) {
  struct Case {
    const char* what;
    std::string target;
    bool goesOn;
  };
  const std::string box = R"({ "type": "BoxCollider2D", "size": [0.8, 1.2] })";
  const std::string trigger = R"({ "type": "BoxCollider2D", "size": [0.8, 1.2], "isTrigger": true })";
  const std::string stats =
      R"({ "type": "RecordingStats", "health": { "maxValue": 100, "currentVal": 100 } })";
  const Case cases[] = {
      {"an enemy", Target("Target", R"("tag": "Enemy", "layer": "Enemy")", box + "," + stats), false},
      {"an enemy's trigger area",
       Target("Target", R"("tag": "Enemy", "layer": "Enemy")", trigger + "," + stats), false},
      {"a breakable", Target("Target", R"("tag": "Destroyable")", box + R"(, { "type": "DestoyedObject" })"),
       false},
      {"a wall", Target("Target", R"("layer": "Ground")", box), false},
      {"a trigger area", Target("Target", R"("layer": "Default")", trigger), true},
      {"a wall on a layer it does not meet", Target("Target", R"("layer": "Platforms")", box), true},
      {"an oil pool",
       Target("Target", R"("layer": "Default")", trigger + R"(, { "type": "Oil", "fire": "Target/Fire" })",
              R"({ "name": "Fire", "active": false })"),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeroLevel level(std::string(kShot) + "," + c.target);
    level.Begin();
    level.RunSeconds(0.5);  // 6 m: past the target, if it flies on
    GameObject* shot = level.e().Find("Shot");
    EXPECT_EQ(shot != nullptr, c.goesOn);
    if (shot != nullptr) {
      EXPECT_GT(shot->transform().position().x, -1);
    }
    GameObject* hit = level.e().FindIncludingInactive("Target");
    if (auto* s = hit != nullptr ? hit->GetComponent<RecordingStats>() : nullptr) {
      ASSERT_EQ(s->hits.size(), 1u);
      EXPECT_EQ(s->hits[0].damage, 10);
      EXPECT_EQ(s->health.CurrentVal(), 90);
    }
    if (std::string(c.what) == "a breakable") {
      EXPECT_EQ(hit, nullptr) << "broken";
    }
    if (std::string(c.what) == "an oil pool") {
      EXPECT_TRUE(level.Find("Target/Fire").activeSelf()) << "lit";
    }
  }
}

// A shot hurts the first enemy only, however many stand in its way.
TEST(Bullet, AShotHurtsOnlyTheFirstEnemyItMeets) {
  const std::string stats =
      R"({ "type": "RecordingStats", "health": { "maxValue": 100, "currentVal": 100 } })";
  const std::string enemy = R"("tag": "Enemy", "layer": "Enemy")";
  const std::string shape = R"({ "type": "BoxCollider2D", "size": [0.8, 1.2] },)";
  HeroLevel level(std::string(kShot) + "," + Target("First", enemy, shape + stats) + "," +
                  Target("Second", enemy, shape + stats, "", -2.9f));
  level.Begin();
  level.RunSeconds(0.5);
  EXPECT_EQ(level.e().Find("Shot"), nullptr);
  EXPECT_EQ(level.Find("First").GetComponent<RecordingStats>()->hits.size() +
                level.Find("Second").GetComponent<RecordingStats>()->hits.size(),
            1u);
}

// A shot that meets nothing goes after its lifetime, leaving one explosion at its centre.
TEST(Bullet, AfterItsLifetimeTheShotGoesWithOneExplosion) {
  HeroLevel level(R"(
    { "name": "Prefabs", "active": false, "children": [ { "name": "Boom" } ] },
    { "template": "HeroBulletRight", "name": "Shot", "position": [-6, 3, 0],
      "components": [ { "type": "Bullet", "explosionPrefab": "Prefabs/Boom" } ] })");
  level.Begin();
  Bullet& bullet = *level.Find("Shot").GetComponent<Bullet>();
  bullet.DestroyAfterLifeTime(0.5f);
  const int frames = level.RunUntil([&] { return level.e().Find("Shot") == nullptr; });
  EXPECT_NEAR(frames * kFrame, 0.5, 1e-9) << "removed at the end of the frame its time comes";
  EXPECT_EQ(Live(level, "Boom"), 1);
  GameObject* boom = level.e().Find("Boom");
  ASSERT_NE(boom, nullptr);
  EXPECT_NEAR(boom->transform().position().x, -6, 1e-5);
  EXPECT_NEAR(boom->transform().position().y, 3, 1e-5);
}

}  // namespace
}  // namespace fennec
