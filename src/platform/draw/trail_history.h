#pragma once

#include <span>
#include <vector>

#include "platform/math/vector.h"
#include "platform/scene/object.h"

namespace fennec {

class TrailRenderer;

// Where each trail's object has been: a point whenever it has moved kMinDistance since
// the last one, while the trail emits, each kept for the trail's `time` in game seconds.
// The drawing keeps this; the game only tunes and switches trails.
class TrailHistory {
 public:
  struct Point {
    Vector3 at;       // world position
    double time = 0;  // game clock when it was laid
  };
  static constexpr float kMinDistance = 0.1f;  // world units between points
  static constexpr size_t kMaxPoints = 256;    // per trail; the oldest go first

  // Lays this frame's point of `trail` and forgets the expired ones; the points, oldest first.
  std::span<const Point> Update(const TrailRenderer& trail, double now);
  // Forgets the trails that were not updated since the last call (gone, or not drawn).
  void Sweep();

 private:
  struct Track {
    Ref<const TrailRenderer> trail;
    std::vector<Point> points;
    bool seen = false;
  };
  // Tracks of trails that are gone stay for reuse, keeping their storage.
  std::vector<Track> tracks_;
};

}  // namespace fennec
