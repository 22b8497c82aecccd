#pragma once

#include <cstdint>

namespace fennec {

class Collider2D;

// One side's record of a pair of colliders in contact. Both colliders hold one, each
// naming the other; the two are kept equal except for `entered`.
struct ColliderTouch {
  Collider2D* other = nullptr;
  int contacts = 0;         // Box2D contacts between the pair's fixtures that touch now
  uint64_t markedStep = 0;  // last step the world's own trigger test found them overlapping
  bool trigger = false;     // either collider was a trigger when the pair began
  bool entered = false;     // this side was told "enter", so it is owed an "exit"
};

}  // namespace fennec
