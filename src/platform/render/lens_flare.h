#pragma once

#include "platform/math/vector.h"
#include "platform/scene/component.h"

namespace fennec {

// A glare drawn over the scene at its object while enabled.
class LensFlare : public Component {
 public:
  float brightness = 1;
  Color color = Color::White();
};

}  // namespace fennec
