#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/screen.h"
#include "platform/reflection/reflect.h"

namespace fennec {

float Canvas::scaleFactor(const Screen& screen) const {
  // Blended in log space, so that a screen twice as wide and half as high as the
  // reference keeps scale 1 at match 0.5.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.width <= 0 || screen.height <= 0)
    return 1;
  const float w = std::log2(static_cast<float>(screen.width) / referenceResolution.x);
  const float h = std::log2(static_cast<float>(screen.height) / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(w + (h - w) * match);
}

RectTransform::Placement Canvas::RootPlacement(const Screen& screen) const {
  const float s = scaleFactor(screen);
  RectTransform::Placement p;
  p.local = {0, 0, static_cast<float>(std::max(screen.width, 0)) / s,
             static_cast<float>(std::max(screen.height, 0)) / s};
  return p;
}

namespace {

const bool kRegistered = RegisterComponent<Canvas>("Canvas", [](auto& t) {
  t.Field("referenceResolution", &Canvas::referenceResolution);
  t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  t.Field("sortingOrder", &Canvas::sortingOrder);
  t.Field("renderCamera", &Canvas::renderCamera);
});

}  // namespace
}  // namespace fennec
