#pragma once

#include "platform/physics/collider_2d.h"

namespace fennec {

// A rectangle centred on `offset`, turned with its object.
class BoxCollider2D final : public Collider2D {
 public:
  Vector2 size{1, 1};  // metres, before the object's scale

  ColliderShape2D shapeType() const override { return ColliderShape2D::Box; }

 protected:
  void CreateShapes(const ShapeFrame& frame) override;
  bool ShapeChanged() const override { return size != builtSize_; }
  void RememberShape() override { builtSize_ = size; }

 private:
  Vector2 builtSize_;
};

}  // namespace fennec
