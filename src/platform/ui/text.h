#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace fennec {

// A line or block of text drawn in the object's rectangle.
class Text final : public Graphic {
 public:
  std::string text;
  std::string font;   // a font name of the content; empty: the default font
  int fontSize = 14;  // canvas units
};

}  // namespace fennec
