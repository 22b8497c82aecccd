#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace fennec {

// A sprite drawn over the object's rectangle; a fill amount below 1 shows only that
// fraction of it (gauges, star fills).
class Image final : public Graphic {
 public:
  std::string sprite;    // the sprite's name in the content; empty: a plain coloured rectangle
  float fillAmount = 1;  // 0..1
};

}  // namespace fennec
