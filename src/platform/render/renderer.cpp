/*
 * Computes the world rectangle of a centred, flat quad of the renderer's size, and registers the
 * fields that derived renderers share through their Base entry.
 */
#include "platform/render/renderer.h"

#include <algorithm>

#include "platform/reflection/reflect.h"
#include "platform/scene/transform.h"

namespace fennec {

Rect Renderer::bounds() const {
  const Transform& t = transform();
  const float hx = size.x / 2, hy = size.y / 2;
  // All four corners are needed because rotation can make any of them the extreme one: a unit
  // square turned by 45 degrees is about 1.41 wide.
  const Vector3 corners[] = {{-hx, -hy, 0}, {hx, -hy, 0}, {-hx, hy, 0}, {hx, hy, 0}};
  Vector2 lo = t.TransformPoint(corners[0]).xy(), hi = lo;
  for (const Vector3& c : corners) {
    const Vector2 p = t.TransformPoint(c).xy();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

namespace {

const bool kRegistered = RegisterComponent<Renderer>("Renderer", [](auto& t) {
  t.Field("material", &Renderer::material);
  t.Field("sortingLayerName", &Renderer::sortingLayerName);
  t.Field("sortingOrder", &Renderer::sortingOrder);
  t.Field("size", &Renderer::size);
  t.Property("bounds", &Renderer::bounds);
});

}  // namespace
}  // namespace fennec
