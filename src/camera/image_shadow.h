#pragma once

#include <array>

#include "platform/math/vector.h"
#include "platform/physics/raycast_hit_2d.h"
#include "platform/reflection/value_type.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

class Collider2D;
class SpriteRenderer;

// A soft shadow on the ground below its object. Each frame a ray straight down finds the
// ground: the shadow sits on it, fainter the higher the object is, gone beyond
// `maxDistance`. Two rays half a metre to either side measure the slope, and the shadow
// shrinks as the ground tilts, to nothing at `maxAngle` (a shadow would float off a
// steep slope). Triggers and the object's own shapes are not ground.
class ImageShadow : public Component {
 public:
  // The side rays start this far left and right of the object, and as far above it.
  static constexpr float kSideRay = 0.5f;

  LayerMask whatIsGround;           // the ground's layers (level data)
  float maxDistance = 4;            // metres below the object where the shadow fades out
  float maxAngle = 45;              // degrees of slope where the shadow has shrunk to nothing
  Ref<SpriteRenderer> shadowImage;  // start, unless level data names it: the sprite among its descendants

  void Start() override;
  void LateUpdate() override;

 private:
  // The nearest ground straight below `from` within maxDistance, or an empty hit.
  RaycastHit2D GroundBelow(Vector2 from);
  bool IsOwn(const Collider2D& collider) const;

  std::array<RaycastHit2D, 8> hits_{};
};

}  // namespace fennec
