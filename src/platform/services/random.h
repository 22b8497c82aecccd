#pragma once

#include <cstdint>

namespace fennec {

// Seedable random numbers (xoshiro128**), the same sequence on every machine for a
// seed. Integer ranges exclude the maximum; float ranges include both ends, as the
// game draws both ways.
class Random {
 public:
  explicit Random(uint64_t seed = 0) { Seed(seed); }
  void Seed(uint64_t seed);

  uint32_t NextUInt();
  // min <= r < max; min when max <= min.
  int Range(int min, int max);
  // min <= r <= max.
  float Range(float min, float max);
  // 0 <= r <= 1.
  float value();

 private:
  uint32_t s_[4];
};

}  // namespace fennec
