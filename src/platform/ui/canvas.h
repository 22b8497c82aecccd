#pragma once

#include <string>

#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/ui/rect_transform.h"

namespace fennec {

struct Screen;

// Where a root canvas is drawn.
enum class CanvasRenderMode {
  // Over the world, covering the screen (menus, the hero's bars, the covers).
  ScreenSpaceOverlay,
  // In the world, as a thing of it (an enemy's small health bar, floating labels):
  // placed, turned and scaled by its object's transform, sorted among the renderers.
  WorldSpace,
};

// A surface of user interface. A canvas with no canvas above it is a root canvas.
//
// An overlay root canvas covers the screen: its units are screen pixels divided by
// scaleFactor, which grows with the screen from referenceResolution, following the
// width (match 0), the height (match 1) or a blend. Overlay canvases stack by
// sortingOrder, higher on top, all over the world.
//
// A world-space root canvas is the rectangle of its own RectTransform (sizeDelta, laid
// around the pivot at the object's origin; the anchors and anchoredPosition are not
// used) in the object's own units, so its transform places, turns and scales it: a bar
// 100 units wide under a scale of 0.01 is a metre wide. It is drawn among the world's
// renderers, sorted by sortingLayerName, sortingOrder and depth as they are. It takes no
// pointer hits.
//
// A canvas inside another is a rectangle like any other, with its own switch. A
// disabled canvas (the component's enabled flag) shows nothing of its objects and
// takes no pointer hits. Within a canvas, later objects lie over earlier ones.
class Canvas final : public Component {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  Vector2 referenceResolution{1280, 720};  // overlay: canvas units at scale factor 1
  float matchWidthOrHeight = 0.5f;         // overlay: 0 follows the width, 1 the height
  int sortingOrder = 0;
  std::string sortingLayerName = "Default";  // world space only
  // The camera object it is drawn through (render camera); pointer hits are in screen
  // space whatever it is.
  Ref<GameObject> renderCamera;

  bool worldSpace() const { return renderMode == CanvasRenderMode::WorldSpace; }
  // Screen pixels per canvas unit of an overlay canvas on `screen`; 1 in world space,
  // whose units are the object's own.
  float scaleFactor(const Screen& screen) const;
  // The root canvas's rectangle: overlay, (0, 0) to the screen's size in canvas units;
  // world space, its RectTransform's rectangle around the object's origin.
  RectTransform::Placement RootPlacement(const Screen& screen) const;
  // A point in this root canvas's units in the world: for an overlay canvas the world
  // is the screen (pixels from the lower left, z 0, as Camera::ScreenToWorldPoint takes
  // them); in world space, through the object's transform.
  Vector3 CanvasToWorld(Vector2 point, const Screen& screen) const;
};

}  // namespace fennec
