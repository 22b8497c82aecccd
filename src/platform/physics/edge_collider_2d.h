#pragma once

#include <vector>

#include "platform/physics/collider_2d.h"

namespace fennec {

// An open line through `points`, solid from both sides, with no inside: points on it
// are not "in" it, and a body with only edges has no area to give it inertia.
class EdgeCollider2D final : public Collider2D {
 public:
  // Lines longer than this are cut short, with a warning.
  static constexpr size_t kMaxPoints = 4096;

  std::vector<Vector2> points{{-0.5f, 0}, {0.5f, 0}};  // metres

  ColliderShape2D shapeType() const override { return ColliderShape2D::Edge; }

 protected:
  void CreateShapes(const ShapeFrame& frame) override;
  bool ShapeChanged() const override { return points != builtPoints_; }
  void RememberShape() override { builtPoints_ = points; }

 private:
  std::vector<Vector2> builtPoints_;
};

}  // namespace fennec
