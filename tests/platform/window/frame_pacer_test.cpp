#include "platform/window/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace fennec {
namespace {

TEST(FramePacer, FramesGetTheirRealTimeCappedAndKeepToTheTargetRate) {
  FramePacer pacer(0.25);
  EXPECT_EQ(pacer.BeginFrame(10.0), 0);  // the first frame has no time before it
  // Frames that take 5 ms at 60 a second wait the rest of each 1/60 s, without drift.
  double now = 10.0;
  for (int i = 1; i <= 120; ++i) {
    now += 0.005;
    const double wait = pacer.WaitTime(now, 60);
    EXPECT_NEAR(wait, 10.0 + i / 60.0 - now, 1e-9) << i;
    now += wait;
    EXPECT_NEAR(pacer.BeginFrame(now), 1 / 60.0, 1e-9) << i;
  }
  EXPECT_NEAR(now, 12.0, 1e-9);
}

TEST(FramePacer, SlowFramesCatchUpWithinAFrameAndLongStallsStartAgain) {
  FramePacer pacer(0.25);
  pacer.BeginFrame(0);
  // 25 ms at 60 a second: late, so no wait, and the next is due 1/30 s from the start.
  EXPECT_EQ(pacer.WaitTime(0.025, 60), 0);
  EXPECT_NEAR(pacer.WaitTime(0.026, 60), 2 / 60.0 - 0.026, 1e-9);
  // A stall of 2 s: the frame counts as the cap, and the schedule starts from now.
  EXPECT_NEAR(pacer.BeginFrame(2.0), 0.25, 1e-12);
  EXPECT_EQ(pacer.WaitTime(2.0, 60), 0);
  EXPECT_NEAR(pacer.WaitTime(2.001, 60), 1 / 60.0 - 0.001, 1e-9);
  // No rate (vertical sync sets the pace): never wait.
  EXPECT_EQ(pacer.WaitTime(2.002, 0), 0);
  EXPECT_EQ(pacer.BeginFrame(1.0), 0);  // a clock that went back counts as no time
}

}  // namespace
}  // namespace fennec
