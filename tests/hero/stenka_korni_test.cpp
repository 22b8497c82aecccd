#include "hero/stenka_korni.h"

#include <gtest/gtest.h>

#include "hero/hero_level.h"

namespace fennec {
namespace {

using test::HeroLevel;

// The roots stand where the hero does. Inside, W climbs at the wall's speed, S climbs
// down at it, and without either the hero drifts up at 1 m/s; the animator shows the
// climb until the hero leaves.
TEST(StenkaKorni, TheHeroClimbsUpAndDownAndDriftsUpBetween) {
  struct Case {
    const char* what;
    KeyCode key;
    bool held;
    float speed;
  };
  const Case cases[] = {
      {"W", KeyCode::W, true, 6}, {"S", KeyCode::S, true, -6}, {"neither", KeyCode::A, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeroLevel level(R"(
      { "name": "Roots", "position": [0, 3, 0],
        "components": [ { "type": "BoxCollider2D", "size": [1, 6], "isTrigger": true }, { "type": "StenkaKorni" } ] })");
    level.Begin();
    level.hero().transform().SetPosition({0, 3, 0});
    if (c.held) level.Press(c.key);
    level.Run(10);
    EXPECT_NEAR(level.body().velocity.x, 0, 1e-6);
    EXPECT_NEAR(level.body().velocity.y, c.speed, 1e-5);
    EXPECT_TRUE(level.animator().GetBool("Climb"));
    level.Run(1);
    EXPECT_EQ(level.animator().GetCurrentAnimatorStateInfo(0).name, "Climb");
    if (c.held) level.Release(c.key);
    level.hero().transform().SetPosition({4, 0.605f, 0});
    level.Run(3);
    EXPECT_FALSE(level.animator().GetBool("Climb"));
  }
}

}  // namespace
}  // namespace fennec
