#include "enemies/enemy_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "enemies/enemy_fixture.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"

namespace fennec {
namespace {

using test::Enemy;
using test::EnemyLevel;

// Where an object's own x axis lands on the screen (its x part).
float ScreenX(GameObject& o) { return o.transform().localToWorldMatrix().MultiplyVector({1, 0, 0}).x; }

// The world centre of the enemy's second circle, its head, ahead of its body.
float HeadX(EnemyLevel& level, const std::string& name) {
  GameObject& enemy = level.Find(name);
  int seen = 0;
  for (size_t i = 0; i < enemy.componentCount(); ++i) {
    if (auto* c = dynamic_cast<CircleCollider2D*>(&enemy.component(i)); c != nullptr && ++seen == 2)
      return c->bounds().center().x;
  }
  ADD_FAILURE() << name << " has no second circle";
  return 0;
}

// How an enemy starts: placed right of its patrol end it faces left, turned (0, 255, 8);
// left of it, right (0, 105, -8); one that may not patrol faces left with its end a hair
// to its left. Whichever way it faces, its picture looks that way, its head is ahead of
// it and its health bar reads left to right.
TEST(EnemyController, AnEnemyStartsFacingItsPatrolEndAndDrawsThatWay) {
  struct Case {
    const char* what;
    std::string fields;
    bool right;
    float endingX;
  };
  const Case cases[] = {
      {"end to the right", R"("endingPositionX": 9)", true, 9},
      {"end to the left", R"("endingPositionX": 1)", false, 1},
      {"no patrol", R"("canPatrol": false, "endingPositionX": 9)", false, 4.99f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnemyLevel level(Enemy("Slizen", 5, 0.6f, std::string(c.fields) + R"(, "canSeeForward": false)"));
    level.Begin();
    EnemyController& enemy = level.controller("Slizen");
    EXPECT_EQ(enemy.goingToTheRight, c.right);
    EXPECT_NEAR(enemy.endingPositionX, c.endingX, 1e-4);
    const Vector3 turn = level.Find("Slizen").transform().localEulerAngles();
    EXPECT_NEAR(turn.y, c.right ? 105 : 255, 1e-3);
    EXPECT_NEAR(turn.z, c.right ? 352 : 8, 1e-3);
    const float side = c.right ? 1.0f : -1.0f;
    const float x = level.Find("Slizen").transform().position().x;
    EXPECT_GT(ScreenX(level.Find("Slizen/Rig/EnemyObject")) * side, 0.99f) << "looks ahead at full width";
    EXPECT_GT((HeadX(level, "Slizen") - x) * side, 0.25f);
    EXPECT_GT(ScreenX(level.Find("Slizen/Rig/HealthCanvas")), 0) << "the bar reads left to right";
    EXPECT_GT(enemy.enemySize.x, 0.9f);
    EXPECT_GT(enemy.enemySize.y, 1.2f);
  }
}

// A turn keeps all that: the head moves to the other side of the body, the picture
// turns, the bar still reads left to right; the size is the same.
TEST(EnemyController, AFlipMirrorsShapesPictureAndBar) {
  EnemyLevel level(Enemy("Slizen", 5, 0.6f, R"("endingPositionX": 9, "canSeeForward": false)"));
  level.Begin();
  EnemyController& enemy = level.controller("Slizen");
  const Vector2 size = enemy.enemySize;
  const float x = level.Find("Slizen").transform().position().x;
  const float head = HeadX(level, "Slizen") - x;
  enemy.Flip();
  level.Run(2);
  EXPECT_FALSE(enemy.goingToTheRight);
  EXPECT_NEAR(HeadX(level, "Slizen") - level.Find("Slizen").transform().position().x, -head, 0.02);
  EXPECT_LT(ScreenX(level.Find("Slizen/Rig/EnemyObject")), -0.99f);
  EXPECT_GT(ScreenX(level.Find("Slizen/Rig/HealthCanvas")), 0);
  enemy.CalculateEnemySize();
  EXPECT_NEAR(enemy.enemySize.x, size.x, 0.02);
  EXPECT_NEAR(enemy.enemySize.y, size.y, 0.02);
}

// A small thing on the hero's layer, held where a test puts it: what the sight finds.
std::string Probe(float x, float y) {
  return R"({ "name": "Probe", "layer": "Player", "position": [)" + std::to_string(x) + ", " +
         std::to_string(y) +
         R"(, 0], "components": [ { "type": "Rigidbody2D", "bodyType": "Kinematic" },
                                   { "type": "BoxCollider2D", "size": [0.2, 0.2], "isTrigger": true } ] })";
}

// Whether the enemy notices the probe within a few physics steps, and which way it
// faces then.
struct Seen {
  bool noticed;
  bool right;
};
Seen Watch(EnemyLevel& level, const std::string& name, Vector2 at) {
  level.Find("Probe").transform().SetPosition({at.x, at.y, 0});
  EnemyController& enemy = level.controller(name);
  bool noticed = false;
  for (int i = 0; i < 6 && !noticed; ++i) {
    level.Run(1);
    noticed = enemy.TargetDetected;
  }
  return {noticed, enemy.goingToTheRight};
}

// A level with one enemy far from the hero and a probe out of its sight; `measure`
// reads the enemy's geometry before each case puts the probe somewhere.
struct SightLevel {
  SightLevel(const std::string& templ, float x, float y, const std::string& fields)
      : level(Enemy(templ, x, y, fields) + "," + Probe(-10, 9)), name(templ) {
    level.Begin();
    level.hero().transform().SetPosition({-15, 0.6f, 0});
    level.Run(2);
  }
  EnemyController& enemy() { return level.controller(name); }
  EnemyLevel level;
  std::string name;
};

// The box sight watches two boxes, one each side, (sight distance - width/2) wide and
// enemySightHeight x the height high, leaving a strip of 0.9 x the width around the
// enemy's centre; it turns toward what it sees. The numbers come from the enemy's own
// measured size, so the edges are tested 0.05 m inside and outside.
TEST(EnemyController, TheBoxSightSeesBothSidesButNotItsMiddleStrip) {
  enum { kStrip = 1, kFar = 2, kTop = 3 };
  const struct {
    const char* what;
    int edge;
    float sign, beyond;  // which side; +0.05 beyond the edge or -0.05 short of it
    bool noticed, right;
  } cases[] = {
      {"in the strip", kStrip, 1, -0.05f, false, false},
      {"just right of the strip", kStrip, 1, 0.05f, true, true},
      {"just left of the strip", kStrip, -1, 0.05f, true, false},
      {"inside the far right edge", kFar, 1, -0.05f, true, true},
      {"beyond the far right edge", kFar, 1, 0.05f, false, false},
      {"beyond the far left edge", kFar, -1, 0.05f, false, false},
      {"under the top", kTop, 1, -0.05f, true, true},
      {"over the top", kTop, 1, 0.05f, false, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    SightLevel s("Watcher", 10, 0.6f, R"("canPatrol": false)");
    const Vector2 c = s.level.body("Watcher").worldCenterOfMass();
    const float w = s.enemy().enemySize.x;
    const float half = 0.1f;  // the probe's half size
    Vector2 at = c;
    if (k.edge == kStrip) at.x += k.sign * (0.45f * w - half + k.beyond);
    if (k.edge == kFar) at.x += k.sign * (s.enemy().landEnemySightDistance - 0.05f * w + half + k.beyond);
    if (k.edge == kTop) {
      at.x += 3;
      at.y += s.enemy().enemySightHeight * s.enemy().enemySize.y / 2 + half + k.beyond;
    }
    const Seen seen = Watch(s.level, "Watcher", at);
    EXPECT_EQ(seen.noticed, k.noticed);
    EXPECT_EQ(seen.right, k.right);
  }
}

// The ray looks ahead only, as far as the sight distance.
TEST(EnemyController, TheRaySightSeesAheadAsFarAsItsDistance) {
  const struct {
    const char* what;
    float beyond;  // past the sight distance; a large negative: behind
    bool noticed;
  } cases[] = {{"just inside", -0.05f, true}, {"just outside", 0.05f, false}, {"behind", -11, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    SightLevel s("Slizen", 10, 0.6f, R"("canPatrol": false, "canSeeForward": true)");  // facing left
    const float y = s.level.Find("Slizen").transform().position().y;
    const float reach = s.enemy().landEnemySightDistance;
    EXPECT_EQ(Watch(s.level, "Slizen", {10 - (reach + 0.1f + k.beyond), y}).noticed, k.noticed);
  }
}

// The circle sight of a flyer, 4.5 m around a point 1.5 m above it: inside it chases,
// within 2 m across it dives.
TEST(EnemyController, TheCircleSightChasesThenDivesAtItsRange) {
  const struct {
    const char* what;
    float dx, dy;  // from the circle's centre
    bool noticed, dive;
  } cases[] = {
      {"inside the circle, far across", 3, -3, true, false},
      {"outside the circle", 3.3f, -3.3f, false, false},
      {"within the attack range", 1.9f, -3, true, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    SightLevel s("Bat", 10, 3, R"("canPatrol": false)");
    const Seen seen = Watch(s.level, "Bat", {10 + k.dx, 4.5f + k.dy});
    EXPECT_EQ(seen.noticed, k.noticed);
    EXPECT_EQ(s.enemy().performingAirAttack, k.dive);
    if (k.noticed) {
      EXPECT_TRUE(seen.right);
      EXPECT_FLOAT_EQ(s.level.body("Bat").velocity.x, k.dive ? 0 : s.enemy().speed);
    }
  }
}

// A walker in the air takes note of what its boxes see but cannot steer.
TEST(EnemyController, ABoxSightWalkerInTheAirKeepsItsVelocity) {
  EnemyLevel level(Enemy("Watcher", 10, 0.6f, R"("canPatrol": false)") + "," + Probe(-10, 5));
  level.Begin();
  level.hero().transform().SetPosition({-12, 0.6f, 0});
  level.Find("Watcher").transform().SetPosition({10, 6, 0});
  level.body("Watcher").velocity = {-1.5f, 0};
  level.Run(1);
  const Vector2 c = level.body("Watcher").worldCenterOfMass();
  const Seen seen = Watch(level, "Watcher", {c.x + 3, c.y});
  EXPECT_TRUE(seen.noticed);
  EXPECT_TRUE(seen.right) << "it still turns";
  EXPECT_FLOAT_EQ(level.body("Watcher").velocity.x, -1.5f);
}

// Walking left into a wall the enemy turns and pauses, as at a patrol end.
TEST(EnemyController, AWallTurnsAPatrolAndStartsAPause) {
  const std::string wall = R"({ "name": "Wall", "layer": "Ground", "position": [6, 1, 0],
      "components": [ { "type": "BoxCollider2D", "size": [0.4, 2] } ] })";
  EnemyLevel level(Enemy("Slizen", 9, 0.6f, R"("endingPositionX": 2, "canSeeForward": false)") + "," + wall);
  level.Begin();
  EnemyController& enemy = level.controller("Slizen");
  ASSERT_FALSE(enemy.goingToTheRight);
  ASSERT_GE(level.RunUntil([&] { return enemy.goingToTheRight; }, 120), 0);
  const float x = level.Find("Slizen").transform().position().x;
  EXPECT_LT(x, 6.9f);
  EXPECT_GT(x, 6.2f);
  EXPECT_FLOAT_EQ(enemy.speed, 0);
  const float pause = enemy.idleTime;
  EXPECT_TRUE(pause == 3 || pause == 4) << pause;
  level.RunSeconds(pause - 0.1);
  EXPECT_FLOAT_EQ(enemy.speed, 0);
  level.RunSeconds(0.2);
  EXPECT_FLOAT_EQ(enemy.speed, 3);
  EXPECT_GT(level.Find("Slizen").transform().position().x, x);
}

// While the hero is frozen every enemy holds its x (constraints 5); after, its own.
TEST(EnemyController, EnemiesFreezeWithTheHero) {
  EnemyLevel level(Enemy("Slizen", 5, 0.6f, R"("endingPositionX": 12, "canSeeForward": false)"));
  level.Begin();
  level.controller().SetFreezed(true);
  level.Run(2);
  EXPECT_TRUE(level.controller("Slizen").Freezed());
  EXPECT_EQ(level.body("Slizen").constraints, 5);
  const float x = level.Find("Slizen").transform().position().x;
  level.RunSeconds(0.5);
  EXPECT_NEAR(level.Find("Slizen").transform().position().x, x, 0.01);
  level.controller().SetFreezed(false);
  level.Run(2);
  EXPECT_EQ(level.body("Slizen").constraints, 4);
  level.RunSeconds(0.5);
  EXPECT_GT(level.Find("Slizen").transform().position().x, x + 1);
}

// Each death counts one kill, and a respawned enemy counts again: three kills of the
// same enemy count three. It comes back at its start, whole, RespawnTime after the
// death animation.
TEST(EnemyController, EveryDeathCountsAndTheEnemyComesBackWhole) {
  EnemyLevel level(
      Enemy("Slizen", 5, 0.6f, R"("endingPositionX": 8, "canSeeForward": false, "RespawnTime": 2)"));
  level.Begin();
  EnemyStats& stats = level.stats("Slizen");
  for (int kill = 1; kill <= 3; ++kill) {
    SCOPED_TRACE(kill);
    level.RunSeconds(0.5);
    stats.TakeDamage(1000, 1000, true);
    ASSERT_GE(level.RunUntil([&] { return level.kills() == kill; }, 120), 0);
    EXPECT_FALSE(stats.isAlive());
    ASSERT_GE(level.RunUntil([&] { return stats.isAlive(); }, 200), 100) << "about 2 s later";
    EXPECT_EQ(level.kills(), kill);
    EXPECT_FLOAT_EQ(stats.health.CurrentVal(), stats.health.MaxValue());
    const Vector3 p = level.Find("Slizen").transform().position();
    EXPECT_NEAR(p.x, 5, 1e-3);
    EXPECT_EQ(level.Find("Slizen").transform().localScale(), (Vector3{1, 1, 1}));
    EXPECT_TRUE(level.controller("Slizen").enabled());
  }
}

// A respawn that comes during the death blink (from far away, or a wave) stops the
// blink: the enemy it brings back stays visible.
TEST(EnemyController, ARespawnDuringTheDeathBlinkLeavesTheEnemyVisible) {
  EnemyLevel level(
      Enemy("Slizen", 5, 0.6f, R"("canPatrol": false, "canSeeForward": false, "RespawnTime": 3)"));
  level.Begin();
  level.stats("Slizen").TakeDamage(1000, 1000, true);
  ASSERT_GE(level.RunUntil([&] { return level.kills() == 1; }, 120), 0);
  level.RunSeconds(0.15);
  ASSERT_EQ(level.Find("Slizen").transform().localScale(), (Vector3{0, 0, 0})) << "the blink runs";
  level.controller("Slizen").Respawn();
  level.RunSeconds(4);
  EXPECT_EQ(level.Find("Slizen").transform().localScale(), (Vector3{1, 1, 1}));
  EXPECT_TRUE(level.stats("Slizen").isAlive());
  EXPECT_EQ(level.kills(), 1);
}

// An enemy put to sleep far away while stunned, mid-pause and mid-flash wakes walking,
// with its own texture: sleeping ends its sequences where they wait.
TEST(EnemyController, AnEnemyPutToSleepStunnedWakesFree) {
  EnemyLevel level(
      Enemy("Slizen", 5, 0.6f, R"("endingPositionX": 5.5, "canSeeForward": false)", R"("StunTime": 3)"),
      R"({ "type": "DistantEnemiesProcessor", "activationDistance": 20 })");
  level.Begin();
  EnemyController& enemy = level.controller("Slizen");
  ASSERT_GE(level.RunUntil([&] { return enemy.speed == 0; }, 120), 0) << "at its end, pausing";
  level.stats("Slizen").TakeDamage(1, 1, true);
  ASSERT_TRUE(enemy.Stunned);
  level.hero().transform().SetPosition({-19, 0.6f, 0});
  level.Find("MainCamera").transform().SetPosition({-19, 1, -10});
  level.Run(1);
  ASSERT_FALSE(level.Find("Slizen").activeSelf()) << "asleep";
  EXPECT_FALSE(enemy.Stunned);
  EXPECT_FALSE(enemy.Idleness);
  EXPECT_FLOAT_EQ(enemy.speed, 3);
  EXPECT_EQ(level.Find("Slizen/Rig/EnemyObject").GetComponent<Renderer>()->material.mainTexture, "Slizen");
  level.hero().transform().SetPosition({0, 0.6f, 0});
  level.Find("MainCamera").transform().SetPosition({0, 1, -10});
  level.Run(1);
  EXPECT_TRUE(level.Find("Slizen").activeSelf());
  const float x = level.Find("Slizen").transform().position().x;
  level.RunSeconds(0.5);
  EXPECT_GT(std::fabs(level.Find("Slizen").transform().position().x - x), 0.3) << "walking again";
}

// A dead enemy that stays dead is left where it lies, awake; one that respawns is
// brought back before it sleeps.
TEST(EnemyController, FarAwayTheDeadRespawnOrAreLeftAlone) {
  for (bool stays : {true, false}) {
    SCOPED_TRACE(stays ? "stays dead" : "respawns");
    EnemyLevel level(
        Enemy("Slizen", 5, 0.6f,
              std::string(
                  R"("canPatrol": false, "canSeeForward": false, "RespawnTime": 100, "doNotRespawn": )") +
                  (stays ? "true" : "false")),
        R"({ "type": "DistantEnemiesProcessor", "activationDistance": 20 })");
    level.Begin();
    level.stats("Slizen").TakeDamage(1000, 1000, true);
    ASSERT_GE(level.RunUntil([&] { return level.kills() == 1; }, 120), 0);
    level.hero().transform().SetPosition({-19, 0.6f, 0});
    level.Find("MainCamera").transform().SetPosition({-19, 1, -10});
    level.Run(2);
    EXPECT_EQ(level.Find("Slizen").activeSelf(), stays);
    EXPECT_EQ(level.stats("Slizen").isAlive(), !stays);
  }
}

// Enemies grouped under one object leave it for the scene root as they wake, and every
// one of them wakes and walks.
TEST(EnemyController, AGroupOfEnemiesAllWakeAtTheRoot) {
  const std::string group =
      R"({ "name": "Group", "position": [4, 0, 0], "children": [ )" +
      Enemy("Slizen", 0, 0.6f, R"("endingPositionX": 12, "canSeeForward": false)", "", "A") + "," +
      Enemy("Slizen", 2, 0.6f, R"("endingPositionX": 12, "canSeeForward": false)", "", "B") + "," +
      Enemy("Slizen", 4, 0.6f, R"("endingPositionX": 12, "canSeeForward": false)", "", "C") + " ] }";
  EnemyLevel level(group);
  level.Begin();
  for (const char* name : {"A", "B", "C"}) {
    SCOPED_TRACE(name);
    GameObject* enemy = level.e().Find(name);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->parent(), nullptr);
    EXPECT_TRUE(enemy->activeInHierarchy());
    EXPECT_GT(level.body(name).velocity.x, 2.9f);
  }
}

// A boss is never pushed by a hit, shows the boss bar when it sees the hero, and is
// never put to sleep far away.
TEST(EnemyController, ABossIsNotPushedShowsItsBarAndNeverSleeps) {
  const std::string bar = R"({ "name": "UI", "children": [ { "name": "EnemyHealthBar",
      "components": [ { "type": "Canvas", "enabled": false } ] } ] })";
  EnemyLevel level(Enemy("Slizen", 4, 0.6f, R"("boss": true, "canPatrol": false)") + "," + bar,
                   R"({ "type": "DistantEnemiesProcessor", "activationDistance": 20 })");
  level.Begin();
  const float running = level.body("Slizen").velocity.x;  // after the hero, or standing
  level.stats("Slizen").TakeDamage(5, 5, true);
  EXPECT_FLOAT_EQ(level.body("Slizen").velocity.x, running);
  EXPECT_FLOAT_EQ(level.stats("Slizen").health.CurrentVal(), 55);
  ASSERT_GE(level.RunUntil([&] { return level.controller("Slizen").TargetDetected; }, 30), 0)
      << "it faces the hero";
  EXPECT_TRUE(level.Find("UI/EnemyHealthBar").GetComponent<Canvas>()->enabled());
  level.hero().transform().SetPosition({-19, 0.6f, 0});
  level.Find("MainCamera").transform().SetPosition({-19, 1, -10});
  level.Run(2);
  EXPECT_TRUE(level.Find("Slizen").activeSelf());
}

}  // namespace
}  // namespace fennec
