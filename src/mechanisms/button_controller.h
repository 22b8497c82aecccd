#pragma once

#include <cstdint>

#include "platform/scene/component.h"

namespace fennec {

// A movable stone. Its Id keys the place a checkpoint saved it at; a reloaded level
// puts it back there. (Locking it on its pressure plate joins it with the plates.)
class ButtonController : public Component {
 public:
  int32_t Id = 0;
};

}  // namespace fennec
