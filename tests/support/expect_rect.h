#pragma once

#include <gtest/gtest.h>

#include "platform/math/vector.h"

namespace fennec::test {

// Each of x, y, width and height agrees to within `tolerance`.
inline void ExpectRect(const Rect& got, const Rect& want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.width, want.width, tolerance);
  EXPECT_NEAR(got.height, want.height, tolerance);
}

}  // namespace fennec::test
