#pragma once

#include <cstdint>

#include "platform/scene/component.h"

namespace fennec {

// Marks an activator whose switching is remembered: its Id goes into the level's
// ledger when it is switched, and a reloaded level switches it back silently. Every
// lever is remembered, Id 0 too, so each needs an id of its own.
class LeverArm : public Component {
 public:
  int32_t Id = 0;
};

}  // namespace fennec
