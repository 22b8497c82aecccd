/*
 * Checks the turning of an angle and a length into a vector: degrees against a table, then radians
 * against the degree result.
 */
#include "shared/math_helper.h"

#include <gtest/gtest.h>

#include <numbers>

namespace fennec {
namespace {

// Angles run clockwise from straight up, as the game aims its shots.
TEST(MathHelper, ZeroDegreesPointsUpAndAnglesTurnClockwise) {
  struct Case {
    float degrees, length;
    Vector2 expected;
  };
  // At 45 degrees and length 2 both parts are 2 * sin 45 = 1.41421; -90 and 270 must point the
  // same way.
  const Case cases[] = {
      {0, 2, {0, 2}},    {90, 1, {1, 0}},   {180, 1, {0, -1}},
      {270, 3, {-3, 0}}, {-90, 1, {-1, 0}}, {45, 2, {1.41421f, 1.41421f}},
  };
  for (const Case& c : cases) {
    const Vector2 v = MathHelper::DegreeToVector2(c.degrees, c.length);
    EXPECT_NEAR(v.x, c.expected.x, 1e-5) << c.degrees;
    EXPECT_NEAR(v.y, c.expected.y, 1e-5) << c.degrees;
    const Vector2 r = MathHelper::RadianToVector2(c.degrees * std::numbers::pi_v<float> / 180, c.length);
    EXPECT_NEAR(r.x, v.x, 1e-5) << c.degrees << " in radians";
    EXPECT_NEAR(r.y, v.y, 1e-5) << c.degrees << " in radians";
  }
}

}  // namespace
}  // namespace fennec
