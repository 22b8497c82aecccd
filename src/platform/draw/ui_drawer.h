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

// The user interface over the world: each root canvas by its sorting order (scene order
// among equals), and within one, objects in scene order with parents under children —
// the order in which pointers find them (EventSystem), so what lies on top is what is hit.
class UiDrawer {
 public:
  UiDrawer(ArtCache& art, TextPainter& text) : art_(art), text_(text) {}

  void Draw(Engine& engine, Painter& painter);

 private:
  struct Root {
    GameObject* object = nullptr;
    const Canvas* canvas = nullptr;
    uint32_t sequence = 0;
  };
  void FindRoots(GameObject& object);
  void Visit(GameObject& object, const RectTransform::Placement* parent, float alpha, float scale,
             Painter& painter);

  ArtCache& art_;
  TextPainter& text_;
  const Engine* engine_ = nullptr;
  std::vector<Root> roots_;
};

}  // namespace fennec
