/*
 * Drives several counts from one shared clock: each frame shows them the same fraction, and the
 * last one shown is exactly 1.
 */
#include "flow/count_up.h"

#include "platform/core/time.h"

namespace fennec {

Sequence CountUpTogether(std::span<CountUp> counts, const Time& time, double seconds) {
  double elapsed = 0;
  for (;;) {
    const double fraction = std::min(1.0, elapsed / seconds);
    for (CountUp& count : counts) count.Show(fraction);
    if (fraction >= 1) break;
    co_await NextFrame();
    elapsed += time.unscaledDeltaTime;
  }
}

}  // namespace fennec
