#pragma once

#include <string>

#include "platform/render/renderer.h"

namespace fennec {

// A line of text drawn in the world (floating damage numbers, pick-up labels); its
// colour is the material colour and it sorts like any renderer.
class TextMesh : public Renderer {
 public:
  std::string text;
};

}  // namespace fennec
