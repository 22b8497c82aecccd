#pragma once

#include "platform/physics/collider_2d.h"

namespace fennec {

enum class CapsuleDirection2D { Vertical, Horizontal };

// A rectangle with round ends: `size` is its whole width and height; the ends are
// half circles across the narrow side, on the ends of `direction`. A capsule shorter
// than it is wide is a circle of that width.
class CapsuleCollider2D final : public Collider2D {
 public:
  Vector2 size{0.5f, 1};  // metres, before the object's scale
  CapsuleDirection2D direction = CapsuleDirection2D::Vertical;

  ColliderShape2D shapeType() const override { return ColliderShape2D::Capsule; }

 protected:
  void CreateShapes(const ShapeFrame& frame) override;
  bool ShapeChanged() const override { return size != builtSize_ || direction != builtDirection_; }
  void RememberShape() override {
    builtSize_ = size;
    builtDirection_ = direction;
  }

 private:
  Vector2 builtSize_;
  CapsuleDirection2D builtDirection_ = CapsuleDirection2D::Vertical;
};

}  // namespace fennec
