#pragma once

#include "platform/scene/component.h"

namespace fennec {

// Counts the trigger entries and exits its object receives: a probe for lab scenes and
// `fennec sim`, which watches the counts.
class TriggerCounter final : public Component {
 public:
  int enters = 0;
  int exits = 0;

  void OnTriggerEnter2D(Collider2D&) override { ++enters; }
  void OnTriggerExit2D(Collider2D&) override { ++exits; }
};

}  // namespace fennec
