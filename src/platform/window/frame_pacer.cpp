/*
 * Measures frame lengths from last_ and plans waits from due_; the first BeginFrame sets both.
 */
#include "platform/window/frame_pacer.h"

#include <algorithm>

namespace fennec {

double FramePacer::BeginFrame(double now) {
  if (!started_) {
    started_ = true;
    last_ = due_ = now;
    return 0;
  }
  const double seconds = std::clamp(now - last_, 0.0, maxFrame_);
  last_ = now;
  return seconds;
}

double FramePacer::WaitTime(double now, int framesPerSecond) {
  if (framesPerSecond <= 0) {
    due_ = now;
    return 0;
  }
  return WaitPeriod(now, 1.0 / framesPerSecond);
}

double FramePacer::WaitPeriod(double now, double period) {
  due_ += period;
  // With period 0.1 and due_ 1.0, now 1.05 waits 0.05, while now 1.25 restarts the schedule there.
  if (due_ < now - period) due_ = now;
  return std::max(0.0, due_ - now);
}

}  // namespace fennec
