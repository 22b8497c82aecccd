#include "hero/freeze_while_animation.h"

#include <gtest/gtest.h>

#include "hero/hero_level.h"

namespace fennec {
namespace {

// The hero's "take something" state carries the hook: the hero is held for its 0.8 s.
TEST(FreezeWhileAnimation, HoldsTheHeroWhileItsStateLasts) {
  test::HeroLevel level;
  level.Begin();
  level.animator().SetTrigger("TakeSmt");
  level.Run(1);
  ASSERT_EQ(level.animator().GetCurrentAnimatorStateInfo(0).name, "TakeSmt");
  EXPECT_TRUE(level.controller().Freezed());
  level.Steer(1);
  level.RunSeconds(0.6);
  EXPECT_TRUE(level.controller().Freezed());
  EXPECT_NEAR(level.position().x, 0, 1e-4) << "held in place";
  level.RunSeconds(0.3);
  EXPECT_FALSE(level.controller().Freezed());
  level.Run(10);
  EXPECT_GT(level.position().x, 0.5f);
}

}  // namespace
}  // namespace fennec
