#pragma once

#include "mechanisms/activate_object_base.h"

namespace fennec {

// A pressure plate: a pushed stone (tagged "ButtonStone") whose box shape rests in the
// plate's area switches it on, once and for good. A stone's round shape does not press
// it, so that only the stone's body, not its rolling wheel or reach, counts.
class ActivateButton : public ActivateObjectBase {
 public:
  void OnTriggerStay2D(Collider2D& other) override;

 private:
  bool isInTouch = false;
};

}  // namespace fennec
