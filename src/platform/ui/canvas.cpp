/*
 * Works out how a root canvas's units map to the screen or the world. For an overlay canvas,
 * RootPlacement divides the screen's pixels by scaleFactor and CanvasToWorld multiplies by it
 * again, so both must keep using the same factor. A world-space canvas has factor 1 and leaves the
 * mapping to its object's transform.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/screen.h"
#include "platform/reflection/reflect.h"
#include "platform/scene/transform.h"

namespace fennec {

float Canvas::scaleFactor(const Screen& screen) const {
  if (worldSpace()) return 1;
  // Blended in log space, so that a screen twice as wide and half as high as the
  // reference keeps scale 1 at match 0.5.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.width <= 0 || screen.height <= 0)
    return 1;
  // Both are powers of two: at the default reference a 2560x720 screen gives w = 1 and h = 0, so
  // match 0.5 yields 2^0.5, about 1.41.
  const float w = std::log2(static_cast<float>(screen.width) / referenceResolution.x);
  const float h = std::log2(static_cast<float>(screen.height) / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(w + (h - w) * match);
}

RectTransform::Placement Canvas::RootPlacement(const Screen& screen) const {
  RectTransform::Placement p;
  if (worldSpace()) {
    // Without a RectTransform, the one it would have by default.
    const RectTransform* r = GetComponent<RectTransform>();
    const Vector2 size = r != nullptr ? r->sizeDelta : Vector2{100, 100};
    const Vector2 pivot = r != nullptr ? r->pivot : Vector2{0.5f, 0.5f};
    // With the default size and pivot this spans (-50, -50) to (50, 50), which puts the pivot on
    // the object's origin.
    p.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    return p;
  }
  const float s = scaleFactor(screen);
  // scaleFactor falls back to 1 for an empty screen, so this divides by a positive number. At
  // 1920x1080 and the default reference, s is 1.5 and the rectangle 1280x720.
  p.local = {0, 0, static_cast<float>(std::max(screen.width, 0)) / s,
             static_cast<float>(std::max(screen.height, 0)) / s};
  return p;
}

Vector3 Canvas::CanvasToWorld(Vector2 point, const Screen& screen) const {
  if (worldSpace()) return transform().TransformPoint({point.x, point.y, 0});
  const float s = scaleFactor(screen);
  return {point.x * s, point.y * s, 0};
}

namespace {

const bool kModeRegistered = RegisterEnum<CanvasRenderMode>(
    "CanvasRenderMode", {{"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
                         {"WorldSpace", CanvasRenderMode::WorldSpace}});

const bool kRegistered = RegisterComponent<Canvas>("Canvas", [](auto& t) {
  t.Field("renderMode", &Canvas::renderMode);
  t.Field("referenceResolution", &Canvas::referenceResolution);
  t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  t.Field("sortingOrder", &Canvas::sortingOrder);
  t.Field("sortingLayerName", &Canvas::sortingLayerName);
  t.Field("renderCamera", &Canvas::renderCamera);
});

}  // namespace
}  // namespace fennec
