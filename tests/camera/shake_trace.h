#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/test_engine.h"

namespace fennec::test {

// How far a shaken object strays: its largest offset on either axis from `origin` (in
// local positions) in each frame run, and where it is left.
struct ShakeTrace {
  std::vector<float> offsets;
  Vector3 end;
  // The largest offset in frames [from, to).
  float Largest(size_t from, size_t to) const {
    return *std::max_element(offsets.begin() + static_cast<long>(from),
                             offsets.begin() + static_cast<long>(to));
  }
};

// Runs `frames` frames and traces `object`; its depth must stay `origin`'s throughout.
inline ShakeTrace TraceShake(TestEngine& engine, const GameObject& object, Vector3 origin, int frames) {
  ShakeTrace t;
  for (int i = 0; i < frames; ++i) {
    engine.Run(1);
    const Vector3 p = object.transform().localPosition();
    t.offsets.push_back(std::max(std::fabs(p.x - origin.x), std::fabs(p.y - origin.y)));
    EXPECT_FLOAT_EQ(p.z, origin.z) << "frame " << i;
  }
  t.end = object.transform().localPosition();
  return t;
}

}  // namespace fennec::test
