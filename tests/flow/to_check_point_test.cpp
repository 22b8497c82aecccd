#include "flow/to_check_point.h"

#include <gtest/gtest.h>

#include "hero/hero_level.h"
#include "platform/physics/physics_world.h"
#include "platform/render/particle_system.h"

namespace fennec {
namespace {

// The story death state: while it runs the game goes at half speed, the hero is still,
// switched off and out of the enemies' way; as it ends the hero is hidden and the
// controller takes over (here with a life to spare: it respawns). The hero and enemy
// layers meet again as they did before.
TEST(ToCheckPoint, StillsTheHeroAtHalfSpeedThenHandsItToTheRespawn) {
  for (bool ignoredBefore : {false, true}) {
    SCOPED_TRACE(ignoredBefore);
    test::HeroLevel level;
    level.saved().AdditionalLives = 1;
    level.Begin();
    auto& physics = *level.e().system<PhysicsWorld>();
    physics.IgnoreLayerCollision(ToCheckPoint::kPlayerLayer, ToCheckPoint::kEnemyLayer, ignoredBefore);
    level.Steer(1);
    level.Run(5);
    level.stats().Kill();
    level.Run(1);
    ASSERT_EQ(level.animator().GetCurrentAnimatorStateInfo(0).name, "ToCheckPoint");
    EXPECT_EQ(level.e().time().timeScale, 0.5f);
    EXPECT_FALSE(level.body().simulated);
    EXPECT_EQ(level.body().velocity, Vector2(0, 0));
    EXPECT_FALSE(level.controller().enabled());
    EXPECT_FALSE(level.stats().enabled());
    EXPECT_TRUE(level.controller().DeathEffect->GetComponent<ParticleSystem>()->isPlaying());
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(ToCheckPoint::kPlayerLayer, ToCheckPoint::kEnemyLayer));
    const float x = level.position().x;
    level.RunSeconds(1.5);  // 0.75 s of the state's 1 s of game time
    EXPECT_EQ(level.animator().GetCurrentAnimatorStateInfo(0).name, "ToCheckPoint");
    EXPECT_EQ(level.position().x, x);
    EXPECT_EQ(level.stats().CurrentLives(), 2);
    ASSERT_GE(level.RunUntil(
                  [&] { return level.animator().GetCurrentAnimatorStateInfo(0).name != "ToCheckPoint"; }),
              0);
    EXPECT_EQ(level.hero().transform().localScale(), Vector3(0, 0, 0));
    EXPECT_EQ(level.stats().CurrentLives(), 1) << "the controller's respawn took a life";
    EXPECT_EQ(physics.GetIgnoreLayerCollision(ToCheckPoint::kPlayerLayer, ToCheckPoint::kEnemyLayer),
              ignoredBefore);
  }
}

}  // namespace
}  // namespace fennec
