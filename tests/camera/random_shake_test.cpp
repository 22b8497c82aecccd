#include "camera/random_shake.h"

#include <gtest/gtest.h>

#include "camera/shake_trace.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// RandomShake jumps within ±magnitude at full strength for three quarters of its time,
// fades over the last quarter, and always returns; `test` only clears itself.
TEST(RandomShake, ItJumpsWithinItsMagnitudeAndReturns) {
  test::TestEngine engine;
  GameObject& bridge = engine->CreateObject("Bridge");
  bridge.transform().SetPosition({2, 3, 1});
  auto& shake = bridge.AddComponent<RandomShake>();
  shake.duration = 1;
  shake.magnitude = 0.5f;
  shake.test = true;
  engine.Run(2);
  EXPECT_FALSE(shake.test);
  EXPECT_EQ(bridge.transform().position(), Vector3(2, 3, 1)) << "test starts nothing";
  shake.PlayShake();
  const test::ShakeTrace t = test::TraceShake(engine, bridge, {2, 3, 1}, 70);
  EXPECT_LE(t.Largest(0, 70), 0.5f);
  EXPECT_GT(t.Largest(0, 44), 0.35f) << "full strength";
  EXPECT_LT(t.Largest(53, 59), 0.5f * 0.45f) << "past 7/8 of the time, under half";
  EXPECT_EQ(t.end, Vector3(2, 3, 1));
  shake.PlayShake();
  engine.Run(20);
  shake.PlayShake();  // cut short, and still home at the end
  engine.Run(70);
  EXPECT_EQ(bridge.transform().position(), Vector3(2, 3, 1));
}

}  // namespace
}  // namespace fennec
