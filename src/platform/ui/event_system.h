#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/math/vector.h"
#include "platform/scene/object.h"
#include "platform/ui/pointer_handler.h"

namespace fennec {

class GameObject;

// Routes the pointers to the user interface and keeps the selected object. Each frame
// it takes the pointer presses, moves and releases that Input gathered, in order, and
// hands them to the widgets (see PointerHandler), so a tap within one frame still
// clicks. A pointer hits the top-most raycast target under it: an enabled Graphic with
// raycastTarget on an active object under an enabled canvas, inside its rectangle,
// with no canvas group above it that lets pointers through; a disabled canvas or a
// zero scale takes the objects under it out.
class EventSystem final : public EngineSystem {
 public:
  // Screen pixels a pressed pointer must move before it drags.
  static constexpr float kDragThreshold = 10;

  struct Hit {
    GameObject* object = nullptr;
    float scaleFactor = 1;  // of the canvas hit
  };

  explicit EventSystem(Engine& engine);
  void BeginFrame(Engine& engine) override;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* object) { selected_.Reset(object); }

  // The top-most raycast target under `screenPoint` (pixels, y up).
  Hit Raycast(Vector2 screenPoint) const;

 private:
  struct Pointer {
    int id = 0;
    Ref<GameObject> press;  // took the down (or, with no down handler, the click)
    Ref<GameObject> click;  // the click handler found at the press
    Ref<GameObject> drag;
    Vector2 pressPosition;
    Vector2 position;
    float scaleFactor = 1;
    bool dragging = false;
  };
  void Down(int id, Vector2 at);
  void Move(Pointer& p, Vector2 at);
  void Up(Pointer& p, Vector2 at);
  Pointer* Find(int id);

  Engine& engine_;
  Ref<GameObject> selected_;
  std::vector<Pointer> pointers_;
};

}  // namespace fennec
