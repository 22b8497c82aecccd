/*
 * Checks the float helpers of Mathf against worked values and long runs of samples, and the Random
 * service for repeatable sequences and the ends of its ranges.
 */
#include "platform/math/mathf.h"

#include <gtest/gtest.h>

#include <cfenv>

#include "platform/services/random.h"

namespace fennec {
namespace {

TEST(Mathf, RoundsHalvesToTheEvenNeighbourInSinglePrecision) {
  const std::pair<float, float> cases[] = {{2.5f, 2},   {3.5f, 4},   {-2.5f, -2},
                                           {0.5f, 0},   {1.5f, 2},   {2.4999998f, 2},
                                           {17.5f, 18}, {18.5f, 18}, {-0.4f, -0.0f}};
  for (auto [in, out] : cases) EXPECT_EQ(Mathf::RoundToEven(in), out) << in;
  // Even when somebody left another rounding mode behind.
  std::fesetround(FE_UPWARD);
  // Under upward rounding 2.5 would become 3. The mode belongs to the thread, so it is put back
  // below, or later tests would compute with it.
  EXPECT_EQ(Mathf::RoundToEven(2.5f), 2);
  std::fesetround(FE_TONEAREST);
}

TEST(Mathf, MoveTowardsNeverOvershootsAndSmoothDampSettles) {
  EXPECT_EQ(Mathf::MoveTowards(0, 1, 0.3f), 0.3f);
  EXPECT_EQ(Mathf::MoveTowards(0.9f, 1, 0.3f), 1);
  EXPECT_EQ(Mathf::MoveTowards(0, -1, 0.3f), -0.3f);
  float v = 0, x = 0;
  for (int i = 0; i < 600; ++i) {
    // SmoothDamp keeps its speed in v between calls; 600 steps of 1/60 s give it 10 s to settle.
    x = Mathf::SmoothDamp(x, 10, v, 0.3f, 1 / 60.0f);
    ASSERT_LE(x, 10.0f);
  }
  EXPECT_NEAR(x, 10, 1e-3);
}

TEST(Mathf, PerlinNoiseStaysInUnitRangeAndIsSmooth) {
  float lo = 1, hi = 0;
  for (int i = 0; i < 2000; ++i) {
    const float x = i * 0.137f, y = i * 0.071f;
    const float n = Mathf::PerlinNoise(x, y);
    lo = std::min(lo, n);
    hi = std::max(hi, n);
    EXPECT_NEAR(Mathf::PerlinNoise(x + 1e-3f, y), n, 0.01f);
  }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  EXPECT_GT(hi - lo, 0.4f);  // it does vary
  // Gradient noise is zero at whole-number points, which the shift to 0..1 turns into 0.5.
  EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3, 7), 0.5f);
}

TEST(Random, SameSeedSameNumbersAndRangesKeepTheirEnds) {
  Random a(42), b(42), c(43);
  EXPECT_EQ(a.NextUInt(), b.NextUInt());
  EXPECT_NE(a.NextUInt(), c.NextUInt());
  bool sawMin = false;
  for (int i = 0; i < 10000; ++i) {
    const int r = a.Range(0, 3);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 3);  // integer ranges exclude the maximum
    sawMin |= r == 0;
    const float f = a.Range(0.8f, 1.0f);
    ASSERT_GE(f, 0.8f);
    ASSERT_LE(f, 1.0f);  // float ranges include it
  }
  EXPECT_TRUE(sawMin);
  // An empty or reversed range gives its first argument.
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_EQ(a.Range(5, 2), 5);
}

}  // namespace
}  // namespace fennec
