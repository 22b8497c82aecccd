#pragma once

namespace fennec {

// The clock of the interactive loop: the real time each frame hands the engine, and
// how long to wait after a frame so that frames begin at the target rate. Times are
// seconds on any steady clock. Physics does not depend on it: the engine steps on game
// time in fixed steps, however long the frames are.
class FramePacer {
 public:
  // `maxFrameSeconds`: a longer frame (a dragged window, a stop in a debugger) counts
  // as this long, so the game does not leap.
  explicit FramePacer(double maxFrameSeconds) : maxFrame_(maxFrameSeconds) {}

  // A frame begins at `now`: the real seconds since the last one began, capped (0 for
  // the first).
  double BeginFrame(double now);
  // Seconds to wait from `now` until the next frame is due at `framesPerSecond` (0 or
  // less: at once). Frames keep to a fixed schedule, so waits do not add up to drift;
  // a loop that falls more than a frame behind starts the schedule again instead of
  // hurrying to catch up.
  double WaitTime(double now, int framesPerSecond);
  // The same for frames that begin every `periodSeconds` (above 0), as a replay's do.
  double WaitPeriod(double now, double periodSeconds);

 private:
  double maxFrame_;
  double last_ = 0;
  double due_ = 0;  // when the current frame was due to begin
  bool started_ = false;
};

}  // namespace fennec
