/*
 * Checks that a fresh engine runs one frame and counts it.
 */
#include <gtest/gtest.h>

#include "support/test_engine.h"

TEST(Smoke, EngineRunsAFrame) {
  fennec::test::TestEngine engine;
  engine.Run(1);
  EXPECT_EQ(engine->time().frameCount, 1);
}
