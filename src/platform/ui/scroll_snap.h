#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/ui_event.h"

namespace fennec {

class RectTransform;

// A horizontal list that comes to rest on one item at a time. The items are the active
// children of `content`, in order; the list lays them side by side, one list width
// apart, and moves `content` to show the item at its position. Dragging moves the list
// with the pointer; on release it snaps to the next item in the direction of the drag
// once the drag went swipeThreshold of an item, else back. Snapping runs in real time,
// so it works while the game is paused. onSelectionChanged gets the item index each
// time the list comes to rest on another item than before (jumps included).
class ScrollSnap final : public Component, public PointerHandler {
 public:
  ScrollSnap() : PointerHandler(kDrag) {}

  Ref<RectTransform> content;  // holds the items; a child of the list
  int startingItem = 0;
  float transitionSpeed = 4;     // items per second while snapping
  float swipeThreshold = 0.15f;  // fraction of an item
  UiEvent<int> onSelectionChanged;

  int itemCount() const;
  // The i-th item (nullptr when out of range).
  GameObject* item(int index) const;
  // The item the list rests on or is snapping to (while dragged, the nearest); -1 when
  // the list is empty.
  int currentItem() const;
  // The list's position in items (fractional between items).
  float position() const { return position_; }

  // Puts the list on `index` (clamped) at once.
  void GoToItem(int index);
  // Snap to the next or the previous item.
  void NextItem();
  void PreviousItem();

  void Awake() override;
  void Update() override;
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;

 private:
  int Clamp(int index) const;
  float ItemWidth() const;
  void Layout();
  void Arrive();

  float position_ = 0;
  int target_ = 0;
  int reported_ = -1;
  float dragStart_ = 0;
  bool dragging_ = false;
  bool placed_ = false;  // GoToItem or Awake has put the list somewhere
};

}  // namespace fennec
