#pragma once

#include "platform/scene/component.h"

namespace fennec {

class Collider2D;

// A hidden respawn point: the hero walking in (alive) prefers it for a paid respawn and
// takes the statistics snapshot. Nothing is written to disk.
class SecretcheckPoint : public Component {
 public:
  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace fennec
