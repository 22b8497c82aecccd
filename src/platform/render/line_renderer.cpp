/*
 * Keeps the points of a polyline and computes the world rectangle around them. The setters and the
 * getter check the count or index first, so callers need no range checks of their own. The
 * registration at the end adds the line's fields to those of its base renderer.
 */
#include "platform/render/line_renderer.h"

#include <algorithm>

#include "platform/reflection/reflect.h"
#include "platform/scene/transform.h"

namespace fennec {

// Clamped before the cast: -1 turned into size_t would ask for a huge vector.
void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, const Vector3& position) {
  if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vector3{};
}

Rect LineRenderer::bounds() const {
  // With no points there is no front() to start from, so the result is an empty rectangle at the
  // object.
  if (positions.empty()) return {transform().position().x, transform().position().y, 0, 0};
  auto world = [&](const Vector3& p) { return (useWorldSpace ? p : transform().TransformPoint(p)).xy(); };
  // Starting from a real point keeps the origin out of the result; points (1, 5) and (4, 2) give
  // {1, 2, 3, 3}.
  Vector2 lo = world(positions.front()), hi = lo;
  for (const Vector3& p : positions) {
    const Vector2 w = world(p);
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

namespace {

const bool kRegistered = RegisterComponent<LineRenderer>("LineRenderer", [](auto& t) {
  t.template Base<Renderer>();
  t.Field("positions", &LineRenderer::positions);
  t.Field("startWidth", &LineRenderer::startWidth);
  t.Field("endWidth", &LineRenderer::endWidth);
  t.Field("startColor", &LineRenderer::startColor);
  t.Field("endColor", &LineRenderer::endColor);
  t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
  t.Property("positionCount", &LineRenderer::positionCount, &LineRenderer::SetPositionCount);
});

}  // namespace
}  // namespace fennec
