/*
 * Computes where a user-interface object's rectangle lies in its root canvas. PlacementOf climbs
 * to that canvas, takes its RootPlacement and applies PlaceChild once per level on the way back
 * down; canvasRect and GetWorldCorners build on the result. Nothing is cached here, so each call
 * repeats the climb.
 */
#include "platform/ui/rect_transform.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/reflection/reflect.h"
#include "platform/ui/canvas.h"

namespace fennec {

Rect RectTransform::Placement::canvasRect() const {
  Rect r{origin.x + local.x * scale.x, origin.y + local.y * scale.y, local.width * scale.x,
         local.height * scale.y};
  // A local rectangle {0, 0, 100, 50} at scale (-1, 1) comes out with width -100 and is turned
  // into {-100, 0, 100, 50}.
  if (r.width < 0) r = {r.x + r.width, r.y, -r.width, r.height};
  if (r.height < 0) r = {r.x, r.y + r.height, r.width, -r.height};
  return r;
}

RectTransform::Placement RectTransform::PlaceChild(const Placement& parent, const RectTransform* rect,
                                                   Vector2 localPosition, Vector2 localScale) {
  const Rect& p = parent.local;
  Rect r = p;
  Vector2 pivotAt = p.center();
  if (rect != nullptr) {
    const Vector2 lo{p.x + rect->anchorMin.x * p.width, p.y + rect->anchorMin.y * p.height};
    const Vector2 hi{p.x + rect->anchorMax.x * p.width, p.y + rect->anchorMax.y * p.height};
    // In a parent of 200 by 100 at (0, 0), anchors (0, 0) to (1, 1) and sizeDelta (-20, -10) give
    // size 180 by 90; with a central pivot and no offset, r is {10, 5, 180, 90}.
    const Vector2 size = hi - lo + rect->sizeDelta;
    pivotAt = Vector2{lo.x + (hi.x - lo.x) * rect->pivot.x, lo.y + (hi.y - lo.y) * rect->pivot.y} +
              rect->anchoredPosition;
    r = {pivotAt.x - rect->pivot.x * size.x, pivotAt.y - rect->pivot.y * size.y, size.x, size.y};
  }
  r.x += localPosition.x;
  r.y += localPosition.y;
  // The pivot has to move along with the rectangle, or the scaling below would be about the old
  // spot.
  pivotAt += localPosition;
  // Scaling about the pivot: canvas = parent.origin + parent.scale * (pivot + (x - pivot) * s).
  Placement out;
  out.local = r;
  out.scale = {parent.scale.x * localScale.x, parent.scale.y * localScale.y};
  // With an unscaled parent at origin 0, pivot 100 and local scale 0.5, the origin is 50: x = 100
  // maps to 50 + 100 * 0.5 = 100 and stays put.
  out.origin = {parent.origin.x + parent.scale.x * pivotAt.x * (1 - localScale.x),
                parent.origin.y + parent.scale.y * pivotAt.y * (1 - localScale.y)};
  return out;
}

std::optional<RectTransform::Placement> RectTransform::PlacementOf(const GameObject& object) {
  std::optional<Placement> parent;
  if (object.parent() != nullptr) parent = PlacementOf(*object.parent());
  // No placement above means that a canvas here is the root; a canvas nested in another is placed
  // as a child below.
  if (!parent) {
    if (const Canvas* canvas = object.GetComponent<Canvas>())
      return canvas->RootPlacement(object.engine().screen());
    return std::nullopt;
  }
  const Transform& t = object.transform();
  return PlaceChild(*parent, object.GetComponent<RectTransform>(), t.localPosition().xy(),
                    t.localScale().xy());
}

const Canvas* RectTransform::RootCanvasOf(const GameObject& object) {
  const Canvas* root = nullptr;
  for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
    // Overwritten at each level, so the highest canvas is the one left.
    if (const Canvas* c = o->GetComponent<Canvas>()) root = c;
  }
  return root;
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
  // Cleared before the early return, so that the caller's old values do not survive it.
  corners = {};
  const Canvas* canvas = RootCanvasOf(gameObject());
  const auto p = PlacementOf(gameObject());
  if (canvas == nullptr || !p) return;
  const Rect r = p->canvasRect();
  const Screen& screen = engine().screen();
  corners = {canvas->CanvasToWorld({r.x, r.y}, screen), canvas->CanvasToWorld({r.x, r.yMax()}, screen),
             canvas->CanvasToWorld({r.xMax(), r.yMax()}, screen),
             canvas->CanvasToWorld({r.xMax(), r.y}, screen)};
}

Rect RectTransform::canvasRect() const {
  const auto p = PlacementOf(gameObject());
  return p ? p->canvasRect() : Rect{};
}

namespace {

const bool kRegistered = RegisterComponent<RectTransform>("RectTransform", [](auto& t) {
  using R = RectTransform;
  t.Field("anchorMin", &R::anchorMin);
  t.Field("anchorMax", &R::anchorMax);
  t.Field("anchoredPosition", &R::anchoredPosition);
  t.Field("sizeDelta", &R::sizeDelta);
  t.Field("pivot", &R::pivot);
  t.Property("rect", &R::canvasRect);
  t.Property("worldCorners", [](const R& r) {
    std::array<Vector3, 4> corners;
    r.GetWorldCorners(corners);
    return std::vector<Vector3>(corners.begin(), corners.end());
  });
});

}  // namespace
}  // namespace fennec
