#pragma once

#include <string>

#include "platform/core/event.h"
#include "platform/scene/object.h"

namespace fennec {

// One animation started on a track of a SkeletonAnimation. It lives until its track
// is given another animation or cleared; a Ref<TrackEntry> reads as empty after that.
class TrackEntry final : public Object {
 public:
  TrackEntry(int track, std::string name, float seconds, bool loops)
      : trackIndex(track), animation(std::move(name)), duration(seconds), loop(loops) {}

  const int trackIndex;
  const std::string animation;
  const float duration;  // seconds
  const bool loop;
  double trackTime = 0;  // seconds played, at the skeleton's time scale

  // Raised when the animation reaches its end: once for an animation that does not
  // loop (it then holds its last pose), at the end of every loop for one that does.
  // Handlers may unsubscribe themselves and start other animations.
  Event<TrackEntry&> Complete;

 private:
  friend class SkeletonAnimation;
  bool completed_ = false;
  bool startedThisAdvance_ = false;
};

}  // namespace fennec
