#pragma once

#include <string>

namespace fennec {

// One clip of a simple clip animation, given in the level data.
struct AnimationClip {
  std::string name;
  float length = 1;  // seconds
  bool loop = false;
};

}  // namespace fennec
