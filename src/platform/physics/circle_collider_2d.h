#pragma once

#include "platform/physics/collider_2d.h"

namespace fennec {

// A circle centred on `offset`; under an uneven scale it takes the larger of x and y.
class CircleCollider2D final : public Collider2D {
 public:
  float radius = 0.5f;  // metres, before the object's scale

  ColliderShape2D shapeType() const override { return ColliderShape2D::Circle; }

 protected:
  void CreateShapes(const ShapeFrame& frame) override;
  bool ShapeChanged() const override { return radius != builtRadius_; }
  void RememberShape() override { builtRadius_ = radius; }

 private:
  float builtRadius_ = 0;
};

}  // namespace fennec
