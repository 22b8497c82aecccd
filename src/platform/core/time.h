#pragma once

#include <cstdint>

namespace fennec {

// The frame clock. The engine fills it; components read it through Component::time().
// Game time is scaled by timeScale; real time is not. Clocks are double so that long
// sessions keep millisecond precision; frame times are float as the game uses them.
struct Time {
  // Seconds of game time of this frame; during FixedUpdate, fixedDeltaTime.
  float deltaTime = 0;
  // Seconds of real time of this frame, whatever the time scale.
  float unscaledDeltaTime = 0;
  // 1 is normal speed, 0 stops fixed steps and game-time waits; real-time waits go on.
  float timeScale = 1;
  // Length of one physics step in game seconds.
  float fixedDeltaTime = 0.02f;
  // Game time advances at most this much in one frame, so a stall does not run a burst
  // of physics steps.
  float maximumDeltaTime = 1.0f / 3.0f;

  double time = 0;          // game clock at the start of this frame
  double unscaledTime = 0;  // real clock at the start of this frame
  double fixedTime = 0;     // game clock of the last physics step
  int64_t frameCount = 0;   // frames begun since start
  bool inFixedTimeStep = false;
};

// What comparisons of play times built from summed frame times allow for rounding (in
// seconds, or in lengths for normalised times), so that a 0.5 s animation ends after
// exactly 30 frames of 1/60 s.
inline constexpr double kPlaybackSlack = 1e-6;

}  // namespace fennec
