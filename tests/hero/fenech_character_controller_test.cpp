#include "hero/fenech_character_controller.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "camera/camera_2d_follow.h"
#include "hero/hero_level.h"
#include "platform/core/engine.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace fennec {
namespace {

using test::HeroLevel;

// What a force or the hero's gravity does in one physics step, worked out from the body:
// 1 kg, gravity scale 3, steps of 0.02 s.
constexpr double kStep = 0.02;
constexpr double kFall = 9.81 * 3 * kStep;  // m/s lost to gravity each step
double SpeedAfterForce(double force) { return force * kStep - kFall; }
// The height a body leaving at `v` (after its first step) climbs, step by step as the
// simulation integrates it: each step moves it by that step's new speed.
double Apex(double v) {
  double h = 0;
  for (; v > 0; v -= kFall) h += v * kStep;
  return h;
}

TEST(HeroJump, LeavesTheGroundAtTheForceOfOneStepAndClimbsToTheApexItGives) {
  HeroLevel level;
  level.Begin();
  const double rest = level.position().y;
  level.PressJump();
  double top = rest, fastest = 0;
  level.RunUntil([&] {
    top = std::max<double>(top, level.position().y);
    fastest = std::max<double>(fastest, level.body().velocity.y);
    return level.body().velocity.y < -1;
  });
  ASSERT_NEAR(fastest, SpeedAfterForce(400), 1e-3);  // 8 m/s less the step's 0.59
  EXPECT_NEAR(top - rest, Apex(SpeedAfterForce(400)), 2e-3);
  EXPECT_TRUE(level.controller().canfly);
  EXPECT_TRUE(level.controller().candoublejump);
  EXPECT_GE(level.RunUntil([&] { return level.controller().isGrounded && !level.controller().isJumping; }),
            0);
  EXPECT_NEAR(level.position().y, rest, 0.02) << "back on the ground";
}

// The double jump cancels whatever vertical speed the hero has, rising or falling, then
// adds its 700; a third press adds nothing.
TEST(HeroJump, TheDoubleJumpStartsFromNoVerticalSpeedAndAThirdPressDoesNothing) {
  struct Case {
    const char* when;
    bool rising;
  };
  for (const Case& c : {Case{"rising", true}, Case{"falling", false}}) {
    SCOPED_TRACE(c.when);
    HeroLevel level;
    level.Begin();
    level.PressJump();
    level.Run(2);
    level.ReleaseJump();
    ASSERT_GE(level.RunUntil([&] {
      const float v = level.body().velocity.y;
      return c.rising ? v > 0 && v < 4 : v < -2;
    }),
              0);
    level.PressJump();
    double fastest = -100;
    for (int i = 0; i < 6; ++i) {
      level.Run(1);
      fastest = std::max<double>(fastest, level.body().velocity.y);
    }
    EXPECT_NEAR(fastest, SpeedAfterForce(FenechCharacterController::kDoubleJumpForce), 1e-3);
    EXPECT_FALSE(level.controller().candoublejump);
    level.ReleaseJump();
    level.Run(3);
    // A third press: the speed keeps falling by gravity's share each step.
    const float before = level.body().velocity.y;
    level.PressJump();
    level.Run(3);
    EXPECT_LT(level.body().velocity.y, before);
    EXPECT_EQ(level.animator().GetCurrentAnimatorStateInfo(0).name, "DoubleJump");
  }
}

// The hero stands on a ledge 2 m above the floor, 1 m from its edge.
const char* const kLedge = R"(
    { "name": "Ledge", "layer": "Ground", "position": [-4, 1, 0],
      "components": [ { "type": "BoxCollider2D", "size": [8, 2] } ] })";

void StandOnTheLedge(HeroLevel& level) {
  level.Begin();
  level.hero().transform().SetPosition({-1, 2.605f, 0});
  level.Run(10);
}

// Walks off the ledge and lets the hero fall for a few frames.
void WalkOff(HeroLevel& level) {
  level.Steer(1);
  ASSERT_GE(level.RunUntil([&] { return level.body().velocity.y < -2; }), 0);
  level.Steer(0);
}

TEST(HeroJump, APressInTheAirWithoutAGroundJumpWaitsForTheGroundWhileItIsHeld) {
  struct Case {
    const char* what;
    bool heldToTheGround;
  };
  for (const Case& c : {Case{"held", true}, Case{"let go in the air", false}}) {
    SCOPED_TRACE(c.what);
    HeroLevel level(kLedge);
    StandOnTheLedge(level);
    WalkOff(level);
    const float falling = level.body().velocity.y;
    level.PressJump();
    level.Run(2);
    EXPECT_LT(level.body().velocity.y, falling) << "no jump in the air";
    if (!c.heldToTheGround) level.ReleaseJump();
    float highest = -100;
    level.RunUntil([&] { return level.controller().isGrounded; });
    level.RunUntil(
        [&] {
          highest = std::max(highest, level.body().velocity.y);
          return highest > 1;
        },
        30);
    if (c.heldToTheGround)
      EXPECT_NEAR(highest, SpeedAfterForce(400), 1e-3) << "it jumps as it lands";
    else
      EXPECT_LT(highest, 1) << "it stays down";
  }
}

// Standing again after a jump uses its double jump up: walking off a ledge later gives
// no jump in the air.
TEST(HeroJump, LandingEndsTheDoubleJumpThatAGroundJumpGave) {
  HeroLevel level(kLedge);
  StandOnTheLedge(level);
  level.PressJump();
  level.Run(2);
  level.ReleaseJump();
  ASSERT_GE(level.RunUntil([&] { return level.controller().isGrounded && !level.controller().isJumping; }),
            0);
  level.Run(2);
  EXPECT_FALSE(level.controller().candoublejump);
  EXPECT_FALSE(level.animator().GetBool("candoublejump"));
  WalkOff(level);
  const float falling = level.body().velocity.y;
  level.PressJump();
  level.Run(3);
  EXPECT_LT(level.body().velocity.y, falling);
}

// The speed table: full input runs at m_MaxSpeed; crouching at 0.36 of it; attacking on
// the ground at 3; blocking stops the hero on the ground and not in the air.
TEST(HeroRun, TheSpeedFollowsCrouchAttackAndBlock) {
  struct Case {
    const char* what;
    bool crouch, attack, block, inTheAir;
    float speed;
  };
  const Case cases[] = {
      {"running", false, false, false, false, 10},
      {"crouching", true, false, false, false, 10 * 0.36f},
      {"attacking", false, true, false, false, FenechCharacterController::kAttackingSpeed},
      {"blocking", false, false, true, false, 0},
      {"in the air", false, false, false, true, 10},
      {"blocking in the air", false, false, true, true, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeroLevel level;
    level.Begin();
    if (c.crouch) level.Press(KeyCode::LeftControl);
    if (c.block) level.Press(KeyCode::Q);
    level.controller().attacking = c.attack;
    level.Steer(1);
    if (c.inTheAir) level.PressJump();
    level.Run(c.inTheAir ? 12 : 20);
    if (c.inTheAir) {
      ASSERT_FALSE(level.controller().isGrounded);
    }
    EXPECT_NEAR(level.body().velocity.x, c.speed, 1e-4);
    EXPECT_EQ(level.controller().blocking, c.block);
    EXPECT_EQ(level.animator().GetBool("Block"), c.block);
  }
}

// Turning mirrors the rig: facing left, the sword's reach and the push test lie to the
// hero's left, in the world and for physics; the sword effects take the turn table's
// scales.
TEST(HeroRun, TurningMirrorsTheRigAndTheSwordEffects) {
  struct Case {
    float steer;
    bool right;
    Vector3 hero, slash3, lineSlash, swordLighting;
  };
  const Case cases[] = {
      {-1, false, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}, {1, 1, -1}},
      {1, true, {1, 1, 1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
  };
  HeroLevel level;
  level.Begin();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steer);
    level.Steer(c.steer);
    level.Run(3);
    level.Steer(0);
    level.Run(2);
    FenechCharacterController& hero = level.controller();
    EXPECT_EQ(hero.FacingRight(), c.right);
    EXPECT_EQ(level.hero().transform().localScale(), c.hero);
    EXPECT_EQ(hero.slash3->transform().localScale(), c.slash3);
    EXPECT_EQ(hero.LineSlash->transform().localScale(), c.lineSlash);
    EXPECT_EQ(hero.SwordLighting->transform().localScale(), c.swordLighting);
    const float x = level.position().x, side = c.right ? 1.0f : -1.0f;
    EXPECT_GT((hero.weaponTrigger->transform().position().x - x) * side, 0.5f);
    EXPECT_GT((hero.pushCheck->transform().position().x - x) * side, 0.4f);
    auto& physics = *level.e().system<PhysicsWorld>();
    const Vector2 front{x + side * 0.9f, level.position().y + 0.1f}, back{x - side * 0.9f, front.y};
    const Collider2D* reach = hero.weaponTrigger->GetComponent<Collider2D>();
    EXPECT_EQ(physics.OverlapPoint(front), reach);
    EXPECT_EQ(physics.OverlapPoint(back), nullptr);
  }
}

// The push test looks around the point in front of the hero: a stone or an oil barrel
// there, on the side the hero faces, can be pushed; one on the hero's side of the point,
// or another breakable, cannot.
TEST(HeroRun, ThePushTestSeesStonesAndOilBarrelsOnTheSideTheHeroFaces) {
  struct Case {
    const char* what;
    const char* tag;
    const char* extra;
    float x;
    bool faceLeft;
    bool canPush;
  };
  const char* const barrel = R"(, { "type": "DestoyedObject", "oilBarrel": true })";
  const char* const crate = R"(, { "type": "DestoyedObject" })";
  const Case cases[] = {{"a stone in front", "ButtonStone", "", 0.85f, false, true},
                        {"a stone behind", "ButtonStone", "", 0.85f, true, false},
                        {"a stone in front, facing left", "ButtonStone", "", -0.85f, true, true},
                        {"a stone between the hero and the point", "ButtonStone", "", -0.3f, true, false},
                        {"an oil barrel", "Destroyable", barrel, 0.85f, false, true},
                        {"a crate", "Destroyable", crate, 0.85f, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeroLevel level(std::string(R"({ "name": "Thing", "tag": ")") + c.tag + R"(", "position": [)" +
                    std::to_string(c.x) + R"(, 0.4, 0],
        "components": [ { "type": "BoxCollider2D", "size": [0.6, 0.6], "isTrigger": true })" +
                    c.extra + " ] }");
    level.Begin();
    if (c.faceLeft) {
      level.Steer(-1);
      level.Run(1);
      level.Steer(0);
      level.hero().transform().SetPosition({0, 0.605f, 0});
    }
    level.Run(5);
    ASSERT_EQ(level.controller().FacingRight(), !c.faceLeft);
    EXPECT_EQ(level.controller().canPush, c.canPush);
    EXPECT_EQ(level.animator().GetBool("CanPush"), c.canPush);
  }
}

// Each new attack alternates ComboPoints between 0 and 1 (the attack states pick the
// slash by it) and shows the sword; an attack button the player cannot use yet stops it.
TEST(HeroAttack, EachNewAttackAlternatesTheComboPointsAndShowsTheSword) {
  HeroLevel level;
  level.Begin();
  FenechCharacterController& hero = level.controller();
  ASSERT_EQ(hero.weapon->transform().localScale(), Vector3(0, 0, 0)) << "hidden at start";
  for (float expected : {1.0f, 0.0f, 1.0f}) {
    level.e().system<VirtualInput>()->PressButton("Attack");
    level.Run(1);
    hero.attacking = true;  // what the attack state does as it starts
    level.Run(5);
    EXPECT_EQ(hero.ComboPoints, expected);
    EXPECT_EQ(level.animator().GetFloat("ComboPoints"), expected);
    EXPECT_TRUE(level.animator().GetBool("Attack1"));
    EXPECT_EQ(hero.weapon->transform().localScale(), Vector3(1, 1, 1));
    level.e().system<VirtualInput>()->ReleaseButton("Attack");
    level.Run(2);
    hero.attacking = false;
  }
}

TEST(HeroAttack, AnAttackButtonThatCannotBeUsedYetHoldsTheAttackBack) {
  HeroLevel level(R"(
    { "name": "Controls", "components": [ { "type": "Canvas" },
        { "type": "MobileControlRig", "Attack": "Controls/Attack" } ],
      "children": [ { "name": "Attack", "components": [ { "type": "Image" }, { "type": "Button", "interactable": false },
                                                        { "type": "TouchControl", "buttonName": "Attack" } ] } ] })");
  level.Begin();
  level.e().system<VirtualInput>()->PressButton("Attack");
  level.Run(3);
  EXPECT_EQ(level.controller().ComboPoints, 0);
  EXPECT_FALSE(level.animator().GetBool("Attack1"));
  level.Find("Controls/Attack").GetComponent<Button>()->interactable = true;
  level.Run(1);
  EXPECT_TRUE(level.animator().GetBool("Attack1"));
}

TEST(HeroRun, FreezingHoldsTheBodysXAndThawingOnlyItsTurn) {
  HeroLevel level;
  level.Begin();
  level.controller().SetFreezed(true);
  EXPECT_EQ(level.body().constraints, 5);
  level.Steer(1);
  level.Run(10);
  EXPECT_NEAR(level.position().x, 0, 1e-4) << "frozen: no run";
  level.controller().SetFreezed(false);
  EXPECT_EQ(level.body().constraints, 4);
  level.Run(10);
  EXPECT_GT(level.position().x, 1);
}

// ---- death and respawn ----

// A level with the covers, the death and try-again panels, and checkpoint objects.
const char* const kDeathLevel = R"(
    { "name": "UI", "components": [ { "type": "Canvas" },
        { "type": "MenuPanels", "DeathPanel": "UI/DeathPanel", "TryAgainPanel": "UI/TryAgainPanel" } ],
      "children": [ { "name": "DeathPanel", "active": false }, { "name": "TryAgainPanel", "active": false } ] },
    { "name": "Covers", "components": [ { "type": "Canvas" },
        { "type": "CoverImage", "plainImage": "Covers/Plain" } ],
      "children": [ { "name": "Plain", "components": [ { "type": "Image", "color": [0, 0, 0, 0] } ] } ] },
    { "name": "CheckA", "position": [5, 0, 0] },
    { "name": "Secret", "position": [-6, 0, 0] },
    { "name": "Adventure" })";

// Kills the hero and runs until the death is over: the hero stands again, or a panel is up.
void Die(HeroLevel& level) {
  level.stats().Kill();
  ASSERT_GE(level.RunUntil([&] { return !level.controller().enabled(); }, 10), 0);
  ASSERT_GE(
      level.RunUntil(
          [&] {
            return level.e().time().timeScale == 0 ||
                   (level.controller().enabled() && level.stats().enabled() && !level.controller().Freezed());
          },
          1200),
      0);
  level.Run(2);
}

TEST(HeroDeath, WithTwoLivesTheHeroComesBackAtTheCheckpointWithOneLeft) {
  HeroLevel level(kDeathLevel);
  level.saved().AdditionalLives = 1;
  level.Begin();
  ASSERT_EQ(level.stats().CurrentLives(), 2);
  level.controller().checkPoint = &level.Find("CheckA");
  level.Steer(-1);  // it dies facing left
  level.Run(3);
  level.Steer(0);
  Die(level);
  FenechCharacterController& hero = level.controller();
  EXPECT_EQ(level.stats().CurrentLives(), 1);
  EXPECT_NEAR(level.position().x, 5, 1e-3);
  EXPECT_NEAR(level.hero().transform().position().z, FenechCharacterController::kRespawnDepth, 1e-4);
  EXPECT_EQ(level.stats().health.CurrentVal(), level.stats().health.MaxValue());
  EXPECT_TRUE(hero.isAlive);
  EXPECT_FALSE(hero.Stunned);
  EXPECT_EQ(level.e().time().timeScale, 1);
  EXPECT_TRUE(level.body().simulated);
  // Facing right, and turned so: the rig and the sword effects with it.
  EXPECT_TRUE(hero.FacingRight());
  EXPECT_EQ(level.hero().transform().localScale(), Vector3(1, 1, 1));
  EXPECT_EQ(hero.slash3->transform().localScale(), Vector3(-1, 1, 1));
  EXPECT_EQ(hero.LineSlash->transform().localScale(), Vector3(1, 1, 1));
  EXPECT_GT(hero.weaponTrigger->transform().position().x, level.position().x);
  EXPECT_FALSE(level.Find("UI/DeathPanel").activeSelf());
  EXPECT_NEAR(level.Find("Covers/Plain").GetComponent<Image>()->color.a, 0, 1e-6) << "the cover is lifted";
  EXPECT_TRUE(level.e().Find("MainCamera")->GetComponent<Camera2DFollow>()->enabled());
}

TEST(HeroDeath, WithTheLastLifeTheDeathPanelOpensOverTheStoppedGame) {
  HeroLevel level(kDeathLevel);
  level.Begin();
  ASSERT_EQ(level.stats().CurrentLives(), 1);
  Die(level);
  EXPECT_EQ(level.e().time().timeScale, 0);
  EXPECT_TRUE(level.Find("UI/DeathPanel").activeSelf());
  EXPECT_NEAR(level.Find("Covers/Plain").GetComponent<Image>()->color.a, 0.75f, 1e-6);
  EXPECT_EQ(level.stats().CurrentLives(), 1);
  EXPECT_FALSE(level.controller().enabled());
}

// The death panel's paid respawn goes to the secret checkpoint once one was reached, else
// to the last checkpoint.
TEST(HeroDeath, APaidRespawnPrefersTheSecretCheckpoint) {
  for (bool secretReached : {true, false}) {
    SCOPED_TRACE(secretReached);
    HeroLevel level(kDeathLevel);
    level.Begin();
    FenechCharacterController& hero = level.controller();
    hero.checkPoint = &level.Find("CheckA");
    if (secretReached) hero.SecretCheckPoint = &level.Find("Secret");
    Die(level);
    ASSERT_TRUE(level.Find("UI/DeathPanel").activeSelf());
    hero.payedRespawn = true;
    hero.StartDeathCorutine();
    level.RunUntil([&] { return hero.enabled() && !hero.Freezed(); });
    EXPECT_NEAR(level.position().x, secretReached ? -6 : 5, 1e-3);
    EXPECT_FALSE(hero.payedRespawn);
    EXPECT_EQ(level.e().time().timeScale, 1);
  }
}

// A death remembers nothing: after one without a secret checkpoint, a checkpoint reached
// later is where the next death goes. Before any checkpoint it is the start.
TEST(HeroDeath, EachRespawnGoesToTheLatestCheckpointAndTheFirstIsTheStart) {
  HeroLevel level(kDeathLevel);
  level.saved().AdditionalLives = 2;
  level.Begin();
  const Vector2 start = level.position();
  level.Steer(1);
  level.Run(20);
  level.Steer(0);
  Die(level);
  EXPECT_NEAR(level.position().x, start.x, 1e-3);
  EXPECT_NEAR(level.position().y, start.y, 0.02);
  EXPECT_EQ(level.controller().SecretCheckPoint, nullptr);
  level.controller().checkPoint = &level.Find("CheckA");
  Die(level);
  EXPECT_NEAR(level.position().x, 5, 1e-3);
  EXPECT_EQ(level.stats().CurrentLives(), 1);
}

// An adventure death: half speed, the dead pose, the hero gone after half a second of
// game time, and the try-again panel a second of game time later, after the cover's
// real-time second (half a second of game time).
TEST(HeroDeath, AnAdventureDeathEndsInTheTryAgainPanelOnGameTime) {
  HeroLevel level(kDeathLevel, R"({ "type": "FenechCharacterController", "AdventureManager": "Adventure" })");
  level.Begin();
  level.stats().Kill();
  ASSERT_GE(level.RunUntil([&] { return !level.controller().enabled(); }, 10), 0);
  const double died = level.e().time().time;
  EXPECT_EQ(level.e().time().timeScale, 0.5f);
  EXPECT_FALSE(level.body().simulated);
  level.Run(1);
  EXPECT_EQ(level.animator().GetCurrentAnimatorStateInfo(0).name, "Dead");
  ASSERT_GE(level.RunUntil([&] { return level.hero().transform().localScale() == Vector3(0, 0, 0); }), 0);
  EXPECT_NEAR(level.e().time().time - died, 0.5, 1.0 / 60);
  ASSERT_GE(level.RunUntil([&] { return level.Find("UI/TryAgainPanel").activeSelf(); }), 0);
  EXPECT_NEAR(level.e().time().time - died, 1.5, 2.0 / 60);
  EXPECT_EQ(level.e().time().timeScale, 0);
  EXPECT_FALSE(level.Find("UI/DeathPanel").activeSelf());
}

// Without covers or panels a death still ends: the cover's step passes at once.
TEST(HeroDeath, AStoryDeathWithoutCoversOrPanelsStillStopsTheGame) {
  HeroLevel level;
  level.Begin();
  Die(level);
  EXPECT_EQ(level.e().time().timeScale, 0);
}

// ---- dropping through ----

const char* const kPlatform = R"(
    { "name": "Platform", "layer": "Platforms", "position": [0, 2, 0],
      "components": [ { "type": "BoxCollider2D", "size": [3, 0.3] } ] })";

// SwipeDown() drops the hero through what it stands on; its shape comes back once it has
// left that platform, so it lands on the floor below.
TEST(HeroDrop, TheHerosShapeComesBackOnceItHasLeftThePlatform) {
  HeroLevel level(kPlatform);
  level.Begin();
  level.hero().transform().SetPosition({0, 2.755f, 0});
  level.Run(10);
  ASSERT_NEAR(level.position().y, 2.755f, 0.02);
  Collider2D& shape = *level.Find("Hero/Rig").GetComponent<Collider2D>();
  level.controller().SwipeDown();
  EXPECT_TRUE(shape.enabled()) << "not without down held";
  level.Down(true);
  level.Run(1);
  level.controller().SwipeDown();
  EXPECT_FALSE(shape.enabled());
  level.Down(false);
  // Where the hero was as its shape came back: it has to be clear of the platform, which
  // would otherwise push it out at once.
  const Rect platform = level.Find("Platform").GetComponent<Collider2D>()->bounds();
  Rect before;
  const int frames = level.RunUntil([&] {
    if (!shape.enabled()) before = shape.ShapeBounds();
    return shape.enabled();
  });
  ASSERT_GT(frames, 3);
  EXPECT_LT(before.yMax(), platform.y + 0.01f) << "back on while inside the platform";
  EXPECT_LT(level.position().y, 2);
  level.RunUntil([&] { return level.controller().isGrounded && level.body().velocity.y == 0; });
  EXPECT_NEAR(level.position().y, 0.605f, 0.02) << "on the floor";
}

}  // namespace
}  // namespace fennec
