#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/rect_transform.h"

namespace fennec {

class ArtCache;
class Canvas;
class Engine;
class GameObject;
class Painter;
class TextPainter;

// The user interface: the overlay canvases over the world, each root canvas by its
// sorting order (scene order among equals), and within one, objects in scene order with
// parents under children — the order in which pointers find them (EventSystem), so what
// lies on top is what is hit. World-space canvases are drawn by the WorldDrawer, among
// the renderers, through DrawCanvas.
class UiDrawer {
 public:
  // Where canvas units land on the screen: pixel = origin + x * right + y * up (pixels
  // from the top left, y down). Any placement of a canvas, on the screen or in the
  // world through a transform and the camera, is such a map.
  struct Frame {
    Vector2 origin;
    Vector2 right;  // pixels per canvas unit along x
    Vector2 up;     // pixels per canvas unit along y
    Vector2 Map(Vector2 unit) const { return origin + right * unit.x + up * unit.y; }
  };

  UiDrawer(ArtCache& art, TextPainter& text) : art_(art), text_(text) {}

  // Draws the overlay canvases.
  void Draw(Engine& engine, Painter& painter);
  // Draws the root canvas `canvas` and everything under it through `frame`.
  void DrawCanvas(const Engine& engine, GameObject& canvas, const Frame& frame, Painter& painter);

 private:
  struct Root {
    GameObject* object = nullptr;
    const Canvas* canvas = nullptr;
    uint32_t sequence = 0;
  };
  void FindRoots(GameObject& object);
  void Visit(GameObject& object, const RectTransform::Placement* parent, float alpha, Painter& painter);

  ArtCache& art_;
  TextPainter& text_;
  const Engine* engine_ = nullptr;
  Frame frame_;
  std::vector<Root> roots_;
};

}  // namespace fennec
