#include "platform/animation/animation.h"

#include <gtest/gtest.h>

#include "support/test_engine.h"

namespace fennec {
namespace {

Animation& MakeClips(test::TestEngine& engine, bool playAutomatically) {
  GameObject& o = engine->CreateObject("Door");
  o.SetActive(false);
  auto& a = o.AddComponent<Animation>();
  a.clips = {{"Open", 0.5f, false}, {"Glow", 1, true}};
  a.clip = "Open";
  a.playAutomatically = playAutomatically;
  o.SetActive(true);
  return a;
}

TEST(Animation, ClipPlaysForItsLengthUnlessItLoops) {
  test::TestEngine engine;
  Animation& a = MakeClips(engine, false);
  EXPECT_FALSE(a.isPlaying());
  ASSERT_TRUE(a.Play());
  EXPECT_TRUE(a.IsPlaying("Open"));
  engine.Run(29);
  EXPECT_TRUE(a.isPlaying());
  engine.Run(1);  // 0.5 s
  EXPECT_FALSE(a.isPlaying());

  ASSERT_TRUE(a.Play("Glow"));
  engine.Run(150);
  EXPECT_TRUE(a.IsPlaying("Glow"));
  EXPECT_FALSE(a.IsPlaying("Open"));
  EXPECT_NEAR(a.playTime(), 0.5, 1e-5);
  a.Stop();
  EXPECT_FALSE(a.isPlaying());

  // An unknown clip changes nothing; a clip played again starts over.
  a.Play("Open");
  engine.Run(20);
  EXPECT_FALSE(a.Play("Close"));
  EXPECT_TRUE(a.IsPlaying("Open"));
  a.Play("Open");
  engine.Run(20);
  EXPECT_TRUE(a.IsPlaying("Open"));
}

TEST(Animation, PlaysTheDefaultClipWhenEnabledAndPausesWhenDisabled) {
  test::TestEngine engine;
  Animation& a = MakeClips(engine, true);
  EXPECT_TRUE(a.IsPlaying("Open"));
  engine.Run(10);
  a.SetEnabled(false);
  engine.Run(60);
  EXPECT_NEAR(a.playTime(), 10.0 / 60, 1e-5);
  a.Stop();
  a.SetEnabled(true);
  EXPECT_TRUE(a.IsPlaying("Open"));
  EXPECT_EQ(a.playTime(), 0);
}

}  // namespace
}  // namespace fennec
