#pragma once

#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/ui/rect_transform.h"

namespace fennec {

struct Screen;

// A surface of user interface. A canvas with no canvas above it (a root canvas) covers
// the screen: its units are screen pixels divided by scaleFactor, which grows with the
// screen from referenceResolution, following the width (match 0), the height (match
// 1) or a blend. A canvas inside another is a rectangle like any other, with its own
// switch. A disabled canvas (the component's enabled flag) shows nothing of its
// objects and takes no pointer hits. Root canvases stack by sortingOrder, higher on
// top; within a canvas, later objects lie over earlier ones.
class Canvas final : public Component {
 public:
  Vector2 referenceResolution{1280, 720};  // canvas units at scale factor 1
  float matchWidthOrHeight = 0.5f;         // 0: follow the width, 1: the height
  int sortingOrder = 0;
  // The camera object it is drawn through (render camera); pointer hits are in screen
  // space whatever it is.
  Ref<GameObject> renderCamera;

  // Screen pixels per canvas unit on `screen`.
  float scaleFactor(const Screen& screen) const;
  // The root canvas's rectangle: (0, 0) to the screen's size in canvas units.
  RectTransform::Placement RootPlacement(const Screen& screen) const;
};

}  // namespace fennec
