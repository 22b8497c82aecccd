#pragma once

#include <cstdint>

namespace fennec {

// Which running tween or tween sequence a handle means; stale once it has ended.
struct TweenId {
  uint32_t slot = 0;
  uint32_t generation = 0;  // 0: no tween
  bool operator==(const TweenId&) const = default;
};

// Which clock drives a tween: the real one (runs on while the time scale is 0: menus,
// fades, count-ups) or game time (stops with the game).
enum class TweenClock { RealTime, GameTime };

}  // namespace fennec
