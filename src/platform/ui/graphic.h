#pragma once

#include "platform/math/vector.h"
#include "platform/scene/component.h"

namespace fennec {

// What images and texts share: a colour and whether the graphic takes pointer hits.
// A raycast target catches the pointer over its rectangle even when fully transparent,
// and hides what lies beneath it from the pointer.
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

 protected:
  Graphic() = default;
};

}  // namespace fennec
