#include "hero/swipe_down.h"

#include <gtest/gtest.h>

#include "hero/enable_swipe_down.h"
#include "hero/hero_level.h"
#include "mechanisms/activate_object.h"
#include "platform/physics/collider_2d.h"
#include "platform/reflection/reflect.h"

namespace fennec {
namespace {

using test::HeroLevel;

// A one-way platform 2 m up, its top at 2.15, with a trigger of its own above it.
const char* const kPlatform = R"(
    { "name": "Platform", "layer": "Platforms", "position": [0, 2, 0],
      "components": [ { "type": "BoxCollider2D", "size": [3, 0.3] },
                      { "type": "BoxCollider2D", "offset": [0, 0.4], "size": [3, 0.5], "isTrigger": true },
                      { "type": "SwipeDown" } ] })";

void StandOnThePlatform(HeroLevel& level) {
  level.Begin();
  level.hero().transform().SetPosition({0, 2.755f, 0});
  level.Run(10);
}

// Down on the platform switches its solid shape off; it stays off while the hero is still
// where it would be, and comes back once the hero has dropped clear, under it.
TEST(SwipeDown, ThePlatformLetsTheHeroThroughAndClosesOnlyBehindIt) {
  HeroLevel level(kPlatform);
  StandOnThePlatform(level);
  SwipeDown& platform = *level.Find("Platform").GetComponent<SwipeDown>();
  Collider2D& solid = *platform.colliders[0];
  Collider2D& trigger = *platform.colliders[1];
  ASSERT_FALSE(solid.isTrigger);
  EXPECT_TRUE(platform.isTouched);
  EXPECT_NEAR(level.position().y, 2.755f, 0.02);
  level.Down(true);
  level.Run(1);
  EXPECT_FALSE(platform.CollidersEnabled());
  EXPECT_FALSE(solid.enabled());
  EXPECT_TRUE(trigger.enabled()) << "its trigger stays";
  level.Down(false);
  // Where the hero was as the platform came back: a platform that closes on the hero
  // inside it pushes it out at once, so it has to be clear of the place already.
  const Rect place = solid.ShapeBounds();
  const Collider2D& hero = *level.Find("Hero/Rig").GetComponent<Collider2D>();
  Rect before;
  const int frames = level.RunUntil([&] {
    if (!solid.enabled()) before = hero.bounds();
    return solid.enabled();
  });
  ASSERT_GT(frames, 3) << "the hero takes a while to drop clear";
  EXPECT_LT(before.yMax(), place.y + 0.01f) << "closed on the hero";
  EXPECT_TRUE(platform.CollidersEnabled());
  level.RunSeconds(1);
  EXPECT_NEAR(level.position().y, 0.605f, 0.02) << "on the floor";
  EXPECT_FALSE(platform.isTouched);
}

TEST(SwipeDown, DownAwayFromThePlatformLeavesItSolid) {
  HeroLevel level(kPlatform);
  level.Begin();
  SwipeDown& platform = *level.Find("Platform").GetComponent<SwipeDown>();
  EXPECT_FALSE(platform.isTouched);
  level.Down(true);
  level.Run(3);
  EXPECT_TRUE(platform.CollidersEnabled());
}

TEST(EnableSwipeDown, OpensThePlatformOnceItsActivatorIsUsed) {
  HeroLevel level(std::string(R"(
    { "name": "Platform", "layer": "Platforms", "position": [0, 2, 0],
      "components": [ { "type": "BoxCollider2D", "size": [3, 0.3] }, { "type": "SwipeDown", "enabled": false } ] },
    { "name": "Lever", "components": [ { "type": "ActivateObject" },
        { "type": "EnableSwipeDown", "swipeDownToEnable": "Platform" } ] })"));
  level.Begin();
  auto& platform = *level.Find("Platform").GetComponent<SwipeDown>();
  auto& opener = *level.Find("Lever").GetComponent<EnableSwipeDown>();
  auto& lever = *level.Find("Lever").GetComponent<ActivateObject>();
  EXPECT_EQ(opener.activator.get(), &lever);
  level.Run(5);
  EXPECT_FALSE(platform.enabled());
  EXPECT_FALSE(opener.canOpen);
  lever.Activate();
  level.Run(1);
  EXPECT_TRUE(platform.enabled());
  EXPECT_TRUE(opener.isOpen);
  // Once: switched off again by the level, it stays off.
  platform.SetEnabled(false);
  level.Run(3);
  EXPECT_FALSE(platform.enabled());
}

}  // namespace
}  // namespace fennec
