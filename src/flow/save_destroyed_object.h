#pragma once

#include <cstdint>

#include "platform/scene/component.h"

namespace fennec {

// Marks an object that may be used up (a pickup taken, a breakable broken, a one-shot
// trigger fired) so that a reloaded level leaves it out. Id 0: not remembered.
class SaveDestroyedObject : public Component {
 public:
  int32_t Id = 0;

  // The object is used up (the message "UsedUp"): puts Id into the live ledger once.
  void Record() const;
};

}  // namespace fennec
