#include <gtest/gtest.h>

#include "platform/core/engine.h"

TEST(Smoke, EngineRunsAFrame) {
  fennec::Engine engine;
  engine.Frame(1.0 / 60);
  EXPECT_EQ(engine.time().frameCount, 1);
}
