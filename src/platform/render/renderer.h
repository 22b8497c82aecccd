#pragma once

#include <string>

#include "platform/math/vector.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace fennec {

// Something drawn at its object: a model or mesh as it is, and the base of the sprite,
// text, line and trail renderers. Headless it is only state: the window draws what it
// says, the game reads and writes it. Enabled is whether it is drawn.
class Renderer : public Component {
 public:
  Material material;
  // Draw order: by the project's sorting layers, then by order within a layer (higher
  // in front).
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  // Extent of what is drawn in the object's own units, centred on the object.
  Vector2 size{1, 1};

  // The world rectangle that encloses what is drawn (x, y: its lower-left corner).
  virtual Rect bounds() const;
};

}  // namespace fennec
