/*
 * Keeps one track of points per trail, found by the trail's identity. Each frame, Update must run
 * for every trail that should live on, then Sweep once: Update marks a track as seen, and Sweep
 * empties the unmarked ones and clears the marks.
 */
#include "platform/draw/trail_history.h"

#include <algorithm>

#include "platform/render/trail_renderer.h"
#include "platform/scene/transform.h"

namespace fennec {

std::span<const TrailHistory::Point> TrailHistory::Update(const TrailRenderer& trail, double now) {
  Track* track = nullptr;
  Track* free = nullptr;
  for (Track& t : tracks_) {
    if (t.trail.get() == &trail) {
      track = &t;
      break;
    }
    if (free == nullptr && t.trail.get() == nullptr) free = &t;
  }
  if (track == nullptr) {
    if (free == nullptr) free = &tracks_.emplace_back();
    track = free;
    track->trail.Reset(&trail);
    track->points.clear();
    track->points.reserve(kMaxPoints);
  }
  track->seen = true;
  auto& points = track->points;
  // With a time of 2 at clock 10, a point laid at 8 goes and one laid at 8.5 stays.
  std::erase_if(points, [&](const Point& p) { return now - p.time >= static_cast<double>(trail.time); });
  const Vector3 at = trail.transform().position();
  if (trail.emitting && (points.empty() || Vector3::Distance(points.back().at, at) >= kMinDistance)) {
    if (points.size() >= kMaxPoints) points.erase(points.begin());
    points.push_back({at, now});
  }
  // A view into the track: use it before the next Update or Sweep.
  return points;
}

void TrailHistory::Sweep() {
  for (Track& t : tracks_) {
    if (!t.seen) {
      t.trail.Reset();
      t.points.clear();
    }
    t.seen = false;
  }
}

}  // namespace fennec
