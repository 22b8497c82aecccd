#include "hero/jumper.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "camera/camera_2d_follow.h"
#include "hero/hero_level.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio_source.h"

namespace fennec {
namespace {

using test::HeroLevel;

// A spring pad flush with the floor at x 3, its trigger above it for stones.
const char* const kPad = R"(
    { "name": "Pad", "layer": "Ground", "position": [3, -0.1, 0],
      "components": [ { "type": "BoxCollider2D", "size": [1.2, 0.2] },
                      { "type": "BoxCollider2D", "offset": [0, 0.5], "size": [1, 0.8], "isTrigger": true },
                      { "type": "Renderer", "size": [1.2, 0.2] },
                      { "type": "Animator", "controller": "SpringPad" },
                      { "type": "AudioSource", "playOnAwake": false },
                      { "type": "Jumper", "jumpForce": 900 } ] })";

// A stone that falls into the pad's trigger from above.
const char* const kStone = R"(,
    { "name": "Stone", "tag": "ButtonStone", "position": [3, 2, 0],
      "components": [ { "type": "Rigidbody2D", "gravityScale": 3, "constraints": 4 },
                      { "type": "BoxCollider2D", "size": [0.5, 0.5] },
                      { "type": "Animation", "clips": [ { "name": "Fly" } ], "clip": "Fly", "playAutomatically": false } ] })";

Camera2DFollow& Follower(HeroLevel& level) {
  return *level.Find("MainCamera").GetComponent<Camera2DFollow>();
}

TEST(Jumper, AJumpFromThePadTakesThePadsForceAndPushesIt) {
  HeroLevel level(kPad);
  level.Begin();
  Animator& pad = *level.Find("Pad").GetComponent<Animator>();
  level.Find("Pad").GetComponent<AudioSource>()->clip.length = 1;
  EXPECT_FALSE(pad.GetBool(Jumper::kPlayerOn)) << "the hero stands 3 m away";
  level.hero().transform().SetPosition({3, 0.605f, 0});
  level.Run(5);
  EXPECT_TRUE(pad.GetBool(Jumper::kPlayerOn));
  level.PressJump();
  level.Run(1);
  EXPECT_TRUE(level.Find("Pad").GetComponent<AudioSource>()->isPlaying());
  EXPECT_EQ(pad.GetCurrentAnimatorStateInfo(0).name, "JumperPush");
  float fastest = 0;
  for (int i = 0; i < 6; ++i) {
    level.Run(1);
    fastest = std::max(fastest, level.body().velocity.y);
  }
  EXPECT_NEAR(fastest, 900 * 0.02 - 9.81 * 3 * 0.02, 1e-3);  // 18 m/s less one step's gravity
}

// A stone in the trigger is flung: the hero is held and the camera watches the stone;
// 0.1 s on the stone is stopped, 0.85 s on its flight plays and the pad pushes, 2.85 s
// on the camera comes back and 3.85 s on the hero is free again.
TEST(Jumper, AStoneInItsTriggerIsFlungWhileTheHeroWaits) {
  HeroLevel level(std::string(kPad) + kStone);
  level.Begin();
  Jumper& pad = *level.Find("Pad").GetComponent<Jumper>();
  GameObject& stone = level.Find("Stone");
  GameObject& hero = level.Find("Hero/Rig/ObjectForCamera");
  ASSERT_GE(level.RunUntil([&] { return pad.StoneFly; }, 120), 0);
  const double start = level.e().time().time;
  auto since = [&] { return level.e().time().time - start; };
  EXPECT_EQ(pad.Stone.get(), &stone);
  EXPECT_EQ(Follower(level).target.get(), &stone);
  EXPECT_TRUE(level.controller().Freezed());
  ASSERT_GE(level.RunUntil([&] { return stone.GetComponent<Animation>()->isPlaying(); }), 0);
  EXPECT_NEAR(since(), 0.85, 2.0 / 60);
  EXPECT_FALSE(pad.GetComponent<Animator>()->GetBool(Jumper::kPlayerOn));
  level.Run(1);
  EXPECT_EQ(pad.GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).name, "JumperPush");
  ASSERT_GE(level.RunUntil([&] { return Follower(level).target.get() == &hero; }), 0);
  EXPECT_NEAR(since(), 2.85, 2.0 / 60);
  EXPECT_TRUE(level.controller().Freezed());
  ASSERT_GE(level.RunUntil([&] { return !level.controller().Freezed(); }), 0);
  EXPECT_NEAR(since(), 3.85, 2.0 / 60);
  EXPECT_FALSE(pad.StoneFly);
  EXPECT_EQ(pad.Stone, nullptr);
}

// A pad switched off, put to sleep or taken away mid-throw lets the hero go and gives the
// camera back at once.
TEST(Jumper, APadGoneMidThrowFreesTheHeroAndTheCamera) {
  enum class Gone { Disabled, Deactivated, Destroyed };
  for (Gone how : {Gone::Disabled, Gone::Deactivated, Gone::Destroyed}) {
    SCOPED_TRACE(static_cast<int>(how));
    HeroLevel level(std::string(kPad) + kStone);
    level.Begin();
    GameObject& padObject = level.Find("Pad");
    Jumper& pad = *padObject.GetComponent<Jumper>();
    ASSERT_GE(level.RunUntil([&] { return pad.StoneFly; }, 120), 0);
    level.RunSeconds(0.5);
    ASSERT_TRUE(level.controller().Freezed());
    if (how == Gone::Disabled) pad.SetEnabled(false);
    if (how == Gone::Deactivated) padObject.SetActive(false);
    if (how == Gone::Destroyed) level.e().Destroy(&padObject);
    level.Run(1);
    EXPECT_FALSE(level.controller().Freezed());
    EXPECT_EQ(Follower(level).target.get(), &level.Find("Hero/Rig/ObjectForCamera"));
    level.RunSeconds(4);  // nothing of the throw comes back later
    EXPECT_FALSE(level.controller().Freezed());
    EXPECT_FALSE(level.Find("Stone").GetComponent<Animation>()->isPlaying());
  }
}

}  // namespace
}  // namespace fennec
