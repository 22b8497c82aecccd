#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "platform/scene/object.h"
#include "platform/sequence/sequence.h"
#include "platform/ui/text.h"

namespace fennec {

struct Time;

// One number of a results panel counted up from 0 over a fixed span of real time:
// the level end's panels and the failure panel count alike.
struct CountUp {
  Ref<Text> text;
  int32_t value = 0;  // where it ends; nothing is counted at 0 or below
  int32_t goal = -1;  // shown after the value ("v - g"); below 0: the value alone
  int32_t step = 1;   // the count shows multiples of it only
  int32_t shown = -1;

  // "v - g", as the story panels show a count against its goal.
  static std::string OfGoal(int32_t value, int32_t goal) {
    return std::to_string(value) + " - " + std::to_string(goal);
  }
  // A count against its goal stops at the goal; a goal of 0 keeps "0 - 0".
  static CountUp ToGoal(Text* text, int32_t value, int32_t goal) {
    return CountUp{text, std::min(value, std::max(goal, 0)), std::max(goal, 0)};
  }

  // `fraction` of the count's time has passed (0 .. 1).
  void Show(double fraction) {
    if (value <= 0) return;
    int32_t now = static_cast<int32_t>(std::floor(fraction * value));
    now = std::min(now, value) / step * step;
    if (now == shown) return;
    shown = now;
    if (Text* label = text.get()) label->text = goal >= 0 ? OfGoal(now, goal) : std::to_string(now);
  }
};

// Counts all of `counts` up together over `seconds` of the real time `time` tells,
// frame by frame, so every count takes as long however high it goes and however long
// the frames are. The counts must outlive the sequence (the caller awaits it).
Sequence CountUpTogether(std::span<CountUp> counts, const Time& time, double seconds);

}  // namespace fennec
