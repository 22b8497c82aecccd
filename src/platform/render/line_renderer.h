#pragma once

#include <vector>

#include "platform/render/renderer.h"

namespace fennec {

// A polyline through `positions` (a laser beam). Widths and colours run from the
// first point to the last.
class LineRenderer : public Renderer {
 public:
  std::vector<Vector3> positions;
  float startWidth = 1;  // units
  float endWidth = 1;
  Color startColor = Color::White();
  Color endColor = Color::White();
  // The positions are world positions; false: in the object's own space.
  bool useWorldSpace = true;

  int positionCount() const { return static_cast<int>(positions.size()); }
  // New points start at the origin. Keeps its storage when shrinking, so a beam that
  // changes length every frame does not allocate once it has been long.
  void SetPositionCount(int count);
  // Out-of-range indices are ignored (and read as the origin).
  void SetPosition(int index, const Vector3& position);
  Vector3 GetPosition(int index) const;

  // Encloses the points.
  Rect bounds() const override;
};

}  // namespace fennec
