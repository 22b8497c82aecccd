#include "hero/player_shooting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "combat/damage.h"
#include "hero/hero_level.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"

namespace fennec {
namespace {

using test::HeroLevel;

constexpr double kFrame = 1.0 / 60;

// An on-screen range-attack button, as a level's control rig has it.
const char* const kControls = R"(
    { "name": "Controls", "components": [ { "type": "Canvas" },
        { "type": "MobileControlRig", "RangeAttack": "Controls/RangeAttack" } ],
      "children": [ { "name": "RangeAttack", "components": [ { "type": "Image" }, { "type": "Button" },
                                                             { "type": "TouchControl", "buttonName": "Fire3" } ] } ] })";

PlayerShooting& Shooting(HeroLevel& level) { return *level.hero().GetComponent<PlayerShooting>(); }
float Energy(HeroLevel& level) { return level.stats().energy.CurrentVal(); }

// The live copies of a bullet template.
int Bullets(HeroLevel& level, const std::string& name) {
  int n = 0;
  Scene& scene = *level.e().scenes().activeScene();
  for (size_t i = 0; i < scene.rootCount(); ++i) {
    const GameObject& o = scene.root(i);
    if (o.name() == name && o.activeInHierarchy() && !o.destroyQueued()) ++n;
  }
  return n;
}

// A shot is paid only when the energy is at least its cost (the test is ≥), and the
// button responds exactly then; holding the button fires as often as the energy pays.
TEST(PlayerShooting, TheEnergyPaysForEachShotAndTheButtonRespondsOnlyThen) {
  struct Case {
    const char* what;
    float energy, cost;
    int shots;
  };
  const Case cases[] = {
      {"9 for 10", 9, 10, 0},
      {"10 for 10", 10, 10, 1},
      {"25 for 10", 25, 10, 2},
      {"50 for 25", 50, 25, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeroLevel level(kControls);
    level.Begin();
    Shooting(level).takesEnergy = c.cost;
    level.stats().energy.SetCurrentVal(c.energy);
    level.Run(1);
    const Button& button = *level.Find("Controls/RangeAttack").GetComponent<Button>();
    EXPECT_EQ(button.interactable, c.energy >= c.cost);
    level.Hold("Fire3", true);
    level.RunSeconds(3);
    level.Hold("Fire3", false);
    const float left = c.energy - static_cast<float>(c.shots) * c.cost;
    EXPECT_EQ(Energy(level), left);
    EXPECT_EQ(button.interactable, left >= c.cost);
  }
}

// With a cast of 1 s and a cool-down of 1 s, the cool-down ends in the frame the bullet
// comes out, and a held button fires again in the next frame.
TEST(PlayerShooting, TheNextShotMayComeAsThePreviousBulletIsSpawned) {
  HeroLevel level;
  level.Begin();
  PlayerShooting& shooting = Shooting(level);
  shooting.shootingOffset = 1;
  shooting.shootingRate = 1;
  level.Hold("Fire3", true);
  level.Run(1);
  ASSERT_TRUE(shooting.isShooting);
  const float afterFirst = Energy(level);
  const int spawned = level.RunUntil([&] { return Bullets(level, "HeroBulletRight") > 0; });
  ASSERT_GT(spawned, 0);
  EXPECT_NEAR(spawned * kFrame, 1, 1e-9);
  EXPECT_FALSE(shooting.isShooting);
  EXPECT_FALSE(level.animator().GetBool("isShooting"));
  EXPECT_EQ(Energy(level), afterFirst);
  level.Run(1);
  EXPECT_TRUE(shooting.isShooting);
  EXPECT_EQ(Energy(level), afterFirst - shooting.takesEnergy);
}

// A shot facing left: the offset's x turns negative (and stays so), the bullet for the
// left comes out there and flies mirrored with the magic damage ± the same random 1 on
// both numbers, keeps the side of its press when the hero turns during the cast, and is
// gone after its lifetime.
TEST(PlayerShooting, AShotToTheLeftComesOutOnThatSideAndFliesItsLifetime) {
  HeroLevel level;
  level.saved().MagicPoints = 4;     // shows 28
  level.saved().FullCrystals = 250;  // exponent 2: applies R(28 × 0.7225) = 20
  level.Begin();
  PlayerShooting& shooting = Shooting(level);
  ASSERT_GT(shooting.AddCoord.x, 0);
  const Vector3 offset{-shooting.AddCoord.x, shooting.AddCoord.y, shooting.AddCoord.z};
  level.Steer(-1);
  level.Run(3);
  level.Steer(0);
  level.Run(10);
  ASSERT_FALSE(level.controller().FacingRight());
  level.Hold("Fire3", true);
  level.Run(1);
  level.Hold("Fire3", false);
  EXPECT_FALSE(shooting.facingRight);
  level.Steer(1);  // turning during the cast
  const int cast = level.RunUntil([&] { return Bullets(level, "HeroBulletLeft") > 0; });
  level.Steer(0);
  ASSERT_GT(cast, 0);
  EXPECT_NEAR(cast * kFrame, shooting.shootingOffset, 1e-9);
  EXPECT_EQ(Bullets(level, "HeroBulletRight"), 0);
  EXPECT_EQ(shooting.AddCoord.x, offset.x);
  ASSERT_TRUE(level.controller().FacingRight());
  GameObject& shot = *shooting.shotBullet;
  EXPECT_EQ(shot.name(), "HeroBulletLeft");
  const Vector2 from = level.position();  // the body's pose as it comes out, not the drawn one
  const Vector3 at = shot.transform().position();
  EXPECT_NEAR(at.x - from.x, offset.x, 1e-4);
  EXPECT_NEAR(at.y - from.y, offset.y, 1e-4);
  const Vector2 v = shot.GetComponent<Rigidbody2D>()->velocity;
  EXPECT_EQ(v.x, -shooting.bulletSpeed.x);
  EXPECT_EQ(v.y, shooting.bulletSpeed.y);
  const Damage& damage = *shot.GetComponent<Damage>();
  ASSERT_EQ(level.stats().FenechMagicDamageToApply(), 20);
  EXPECT_GE(damage.damage, 19);
  EXPECT_LE(damage.damage, 21);
  EXPECT_EQ(damage.damageToShow - damage.damage, 28 - 20);
  EXPECT_TRUE(damage.toEnemy);

  const int flew = level.RunUntil([&] { return Bullets(level, "HeroBulletLeft") == 0; }, 600);
  EXPECT_NEAR(flew * kFrame, shooting.lifetime, kFrame + 1e-9);
}

// No shot while the hero is held, stunned or dead, or the game is paused.
TEST(PlayerShooting, NoShotWhileTheHeroCannotAct) {
  struct Case {
    const char* what;
    std::string objects;
    std::function<void(HeroLevel&)> hold;
  };
  const Case cases[] = {
      {"frozen", "", [](HeroLevel& l) { l.controller().SetFreezed(true); }},
      {"stunned", "", [](HeroLevel& l) { l.controller().Stunned = true; }},
      {"dead", "", [](HeroLevel& l) { l.stats().health.SetCurrentVal(0); }},
      {"paused", R"({ "name": "Pause", "components": [ { "type": "Pause", "isPaused": true } ] })", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeroLevel level(c.objects);
    level.Begin();
    if (c.hold) c.hold(level);
    const float energy = Energy(level);
    level.Hold("Fire3", true);
    level.Run(30);
    EXPECT_EQ(Energy(level), energy);
    EXPECT_FALSE(Shooting(level).isShooting);
    EXPECT_EQ(Bullets(level, "HeroBulletRight"), 0);
  }
}

}  // namespace
}  // namespace fennec
