#pragma once

#include <cstdint>

#include "platform/math/vector.h"

namespace fennec {

// What a widget learns of one pointer: a finger (its id, 0 and up) or the left mouse
// button (Input::kMousePointer). Positions and deltas are screen pixels, y up; divide
// by scaleFactor for the canvas units of the canvas that was hit.
struct PointerEvent {
  int pointerId = 0;
  Vector2 position;
  Vector2 pressPosition;
  Vector2 delta;  // since the last event of this pointer (for the first drag: since the press)
  float scaleFactor = 1;
};

// Implemented by a component (next to Component) that takes pointer events. The event
// system finds the top-most raycast target under the pointer and hands each kind of
// event to the nearest object, from that target up through its parents, that has an
// enabled handler for it, and to every such handler on that object. Each pointer is
// followed on its own: the object pressed by a finger gets that finger's up and its
// drag, wherever the finger goes; a click needs the release over the same handler and
// no drag in between.
class PointerHandler {
 public:
  enum Events : uint32_t { kDown = 1, kUp = 2, kClick = 4, kDrag = 8 };

  explicit PointerHandler(uint32_t events) : pointerEvents_(events) {}
  virtual ~PointerHandler() = default;
  uint32_t pointerEvents() const { return pointerEvents_; }

  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}

 private:
  uint32_t pointerEvents_;
};

}  // namespace fennec
