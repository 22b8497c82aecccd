#pragma once

#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

class Renderer;

// A background picture under the camera (its child "SimpleParallax") that slides the
// other way as the camera crosses the level: at the level's left edge the picture shows
// its left end, at the right edge its right end, so a picture larger than the view
// seems far away. It never slides beyond 95% of the room it has past the view's edges.
class SimpleParallax : public Component {
 public:
  // The share of the picture's room past the view that the slide may use.
  static constexpr float kTravel = 0.95f;

  // Start: the box around every renderer of the scene (those moving with the camera
  // left out) and the origin, in world units.
  Rect sceneBounds;
  Ref<Renderer> rt;  // start, unless level data names it: the picture on this object

  void Start() override;
  void LateUpdate() override;
};

}  // namespace fennec
