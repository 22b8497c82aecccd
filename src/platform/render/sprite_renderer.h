#pragma once

#include <string>

#include "platform/render/renderer.h"

namespace fennec {

// A sprite of the content drawn at its object; `size` is the sprite's size in units.
class SpriteRenderer : public Renderer {
 public:
  std::string sprite;            // a sprite of the content by name; "": nothing drawn
  Color color = Color::White();  // tint, multiplied with the material colour
};

}  // namespace fennec
