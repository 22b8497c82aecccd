#pragma once

#include <vector>

#include "platform/physics/collider_2d.h"

namespace fennec {

// A polygon through `points` (any winding; concave outlines are cut into triangles).
// An outline that crosses itself keeps the triangles that could be cut from it.
class PolygonCollider2D final : public Collider2D {
 public:
  // Outlines longer than this are cut short, with a warning.
  static constexpr size_t kMaxPoints = 256;

  std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};  // metres

  ColliderShape2D shapeType() const override { return ColliderShape2D::Polygon; }

 protected:
  void CreateShapes(const ShapeFrame& frame) override;
  bool ShapeChanged() const override { return points != builtPoints_; }
  void RememberShape() override { builtPoints_ = points; }

 private:
  std::vector<Vector2> builtPoints_;
  // Kept between builds, so that rebuilding allocates nothing once grown.
  std::vector<Vector2> local_;
  std::vector<Vector2> pieces_;
};

}  // namespace fennec
