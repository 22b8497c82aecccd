#pragma once

#include <cstdint>

#include "platform/scene/component.h"

namespace fennec {

// A chest the hero opens with its activator; its bottles pop out as it opens. A chest
// the saved run had opened starts open, silently: no activation, no camera trip, no
// sound, its collider off and its bottles gone.
class Chest : public Component {
 public:
  int32_t Id = 0;  // level data; 0: not remembered

  void Start() override;

  // Whether it started as opened by an earlier run.
  bool restored() const { return restored_; }

 private:
  bool restored_ = false;
};

}  // namespace fennec
