#pragma once

#include <cstdint>

#include "platform/scene/component.h"

namespace fennec {

// On each buy button of the shop: what the item costs, in crystals. The navigator lets
// the button be pressed only while the player holds at least that many.
// Level data names it in lower case.
class product : public Component {
 public:
  int32_t price = 0;  // positive
};

}  // namespace fennec
