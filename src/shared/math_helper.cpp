#include "shared/math_helper.h"

#include <cmath>

namespace fennec::MathHelper {

// The game's own conversion factor, kept as it is so angles land where level data
// expects them.
constexpr float kDegreesToRadians = 0.017453292f;

Vector2 DegreeToVector2(float degrees, float length) {
  return RadianToVector2(degrees * kDegreesToRadians, length);
}

Vector2 RadianToVector2(float radians, float length) {
  return Vector2{std::sin(radians), std::cos(radians)} * length;
}

}  // namespace fennec::MathHelper
