#pragma once

#include <string>

#include "platform/render/renderer.h"

namespace fennec {

// A line of text drawn in the world (floating damage numbers, pick-up labels); it sorts
// like any renderer. It is drawn in its own colour times its material's, so a label
// keeps its colour while a fade moves only the material's alpha.
class TextMesh : public Renderer {
 public:
  std::string text;
  Color color = Color::White();
};

}  // namespace fennec
