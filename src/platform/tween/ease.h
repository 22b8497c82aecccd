#pragma once

namespace fennec {

// The shape of a tween's progress over its duration. Level data names them as written
// here ("Linear", "OutQuad", ...). None of them overshoots: eased progress stays in 0..1.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,  // the default: quick start, gentle arrival
  InOutQuad,
  InCirc,
  OutCirc,  // the slide of the level lists
  InOutCirc,
};

// Eased progress for linear progress `t` (clamped to 0..1); 0 and 1 map to themselves.
float Evaluate(Ease ease, float t);

}  // namespace fennec
