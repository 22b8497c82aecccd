#pragma once

#include <array>
#include <optional>

#include "platform/math/vector.h"
#include "platform/scene/component.h"

namespace fennec {

class Canvas;

// The rectangle of a user-interface object inside its parent's rectangle, in canvas
// units (y up). The anchors are fractions of the parent's rectangle: equal anchors pin
// a point, different ones stretch with the parent. sizeDelta is the size beyond the
// anchors' span, anchoredPosition the offset of the pivot from the anchor point (the
// anchors' span taken at the pivot's fractions).
//
// The object's Transform adds to this: its local position moves the rectangle by that
// many units on top of anchoredPosition (panels slide this way), its local scale scales
// it, and everything under it, about the pivot (scale 0 hides it and takes it out of
// pointer hits); rotation is ignored. An object without a RectTransform inside a canvas
// fills its parent's rectangle.
class RectTransform final : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 anchoredPosition;     // canvas units
  Vector2 sizeDelta{100, 100};  // canvas units
  Vector2 pivot{0.5f, 0.5f};

  // Where an object's rectangle lies: its own rectangle in its own (unscaled) units,
  // and the map from those units to the root canvas's: canvas = origin + local * scale.
  struct Placement {
    Rect local;
    Vector2 origin;
    Vector2 scale{1, 1};
    // The rectangle in root-canvas units (a negative scale mirrors; the rectangle stays
    // the right way round).
    Rect canvasRect() const;
  };

  // The placement of a child with `rect` (nullptr: it fills the parent) and the local
  // position and scale of its Transform, inside `parent`.
  static Placement PlaceChild(const Placement& parent, const RectTransform* rect, Vector2 localPosition,
                              Vector2 localScale);
  // The placement of any object under a canvas, through its parents up to the root
  // canvas; nullopt when no canvas is above it.
  static std::optional<Placement> PlacementOf(const GameObject& object);

  // The root canvas above an object (the highest canvas on its path from the scene
  // root, which may be on the object itself); nullptr when there is none.
  static const Canvas* RootCanvasOf(const GameObject& object);

  // This object's rectangle in root-canvas units; empty when no canvas is above it.
  Rect canvasRect() const;
  // The corners of this object's rectangle in the world: lower left, upper left, upper
  // right, lower right. Under an overlay canvas the world is the screen, in pixels from
  // the lower left at z 0, which Camera::ScreenToWorldPoint turns into a point of the
  // world (so a pickup can fly to a counter on the screen); under a world-space canvas
  // they are world points. All zero when no canvas is above it.
  void GetWorldCorners(std::array<Vector3, 4>& corners) const;
};

}  // namespace fennec
