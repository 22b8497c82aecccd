#pragma once

#include "platform/math/vector.h"

namespace fennec::MathHelper {

// The vector (sin a, cos a) x length: 0 points up, 90 degrees points right.
Vector2 DegreeToVector2(float degrees, float length = 1);
Vector2 RadianToVector2(float radians, float length = 1);

}  // namespace fennec::MathHelper
