#pragma once

namespace fennec {

// Which of the three full-screen covers a fade uses.
enum class CoverType { Plain = 0, Gradient = 1, GradientRed = 2 };

}  // namespace fennec
