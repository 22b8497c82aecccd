#include "hero/start_audio_run.h"

#include <gtest/gtest.h>

#include "hero/hero_level.h"
#include "platform/audio/audio_source.h"

namespace fennec {
namespace {

// Landing from a jump enters the landing state on the ground, which ends the flight the
// jump began; leaving it plays the landing sound at a volume of 0.5-0.7 and a pitch of
// 0.8-1.5.
TEST(StartAudioRun, LandingEndsTheFlightAndPlaysTheLandingSound) {
  test::HeroLevel level;
  level.Begin();
  AudioSource& landing = *level.controller().landingSound;
  landing.clip.length = 1;
  level.PressJump();
  level.Run(2);
  level.ReleaseJump();
  ASSERT_TRUE(level.controller().canfly);
  ASSERT_GE(level.RunUntil([&] { return level.animator().GetCurrentAnimatorStateInfo(0).name == "Land"; }),
            0);
  EXPECT_TRUE(level.controller().isGrounded);
  EXPECT_FALSE(level.controller().canfly);
  EXPECT_FALSE(landing.isPlaying());
  ASSERT_GE(level.RunUntil([&] { return level.animator().GetCurrentAnimatorStateInfo(0).name == "Idle"; }),
            0);
  EXPECT_TRUE(landing.isPlaying());
  EXPECT_GE(landing.volume, 0.5f);
  EXPECT_LE(landing.volume, 0.7f);
  EXPECT_GE(landing.pitch, 0.8f);
  EXPECT_LE(landing.pitch, 1.5f);
}

}  // namespace
}  // namespace fennec
