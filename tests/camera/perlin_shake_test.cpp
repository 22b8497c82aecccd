#include "camera/perlin_shake.h"

#include <gtest/gtest.h>

#include "camera/shake_trace.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// PerlinShake moves its own object (a child stays with its parent: local positions) by
// its own settings, whatever PlayShake is told, and goes back only when asked to.
TEST(PerlinShake, ItShakesItsObjectByItsOwnSettings) {
  for (bool returning : {true, false}) {
    SCOPED_TRACE(returning ? "returning" : "staying");
    test::TestEngine engine;
    GameObject& parent = engine->CreateObject("Boss");
    parent.transform().SetPosition({10, 0, 0});
    GameObject& strike = engine->CreateObject("Strike", &parent);
    strike.transform().SetLocalPosition({1, 2, 3});
    auto& shake = strike.AddComponent<PerlinShake>();
    shake.duration = 0.5f;
    shake.speed = 10;
    shake.magnitude = 2;
    engine.Run(1);
    shake.PlayShake(5, 1, 0.001f, returning);
    EXPECT_EQ(shake.returnToInitPos, returning);
    parent.transform().SetPosition({20, 0, 0});  // the parent walks on meanwhile
    const test::ShakeTrace t = test::TraceShake(engine, strike, {1, 2, 3}, 40);
    EXPECT_GT(t.Largest(0, 15), 0.2f) << "its own magnitude, not the 0.001 it was passed";
    EXPECT_LE(t.Largest(0, 40), 1.0f);
    EXPECT_EQ(t.Largest(31, 40), 0) << "its own half second, not the 5 s it was passed";
    EXPECT_EQ(t.end, Vector3(1, 2, 3));
    EXPECT_EQ(strike.transform().position(), Vector3(21, 2, 3));
  }
}

// Cut short by a new shake, the object is not left at an offset: every shake in a row
// starts from where the first found it, and `test` starts one that returns.
TEST(PerlinShake, ShakesInARowStartWhereTheFirstBeganAndTestStartsOne) {
  test::TestEngine engine;
  GameObject& door = engine->CreateObject("Door");
  auto& shake = door.AddComponent<PerlinShake>();
  shake.magnitude = 1;
  shake.speed = 10;
  engine.Run(1);
  for (int i = 0; i < 6; ++i) {
    shake.PlayShake(0, 0, 0, false);
    engine.Run(12);
  }
  EXPECT_EQ(shake.originalCamPos, Vector3(0, 0, 0));
  shake.returnToInitPos = false;
  shake.test = true;
  engine.Run(1);
  EXPECT_FALSE(shake.test);
  EXPECT_TRUE(shake.returnToInitPos);
  EXPECT_NE(door.transform().position(), Vector3(0, 0, 0));
  engine.Run(40);
  EXPECT_EQ(door.transform().position(), Vector3(0, 0, 0));
}

}  // namespace
}  // namespace fennec
