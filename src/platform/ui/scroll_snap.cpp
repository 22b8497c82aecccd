/*
 * Keeps a fractional position in items and derives all placement from it. Dragging writes the
 * position directly, while the other ways of moving choose a whole target index. GoToItem jumps
 * there at once; NextItem, PreviousItem and the end of a drag leave the travel to Update, which
 * steps towards the target and reports the arrival. The last reported index is remembered, so
 * coming back to rest on the same item raises nothing.
 */
#include "platform/ui/scroll_snap.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/reflection/reflect.h"
#include "platform/ui/rect_transform.h"

namespace fennec {

int ScrollSnap::itemCount() const {
  const RectTransform* c = content.get();
  if (c == nullptr) return 0;
  int n = 0;
  const GameObject& o = c->gameObject();
  for (size_t i = 0; i < o.childCount(); ++i) n += o.child(i).activeSelf() ? 1 : 0;
  return n;
}

// Counts index down over active children only, so with A, inactive B and C, index 1 gives C.
GameObject* ScrollSnap::item(int index) const {
  const RectTransform* c = content.get();
  if (c == nullptr || index < 0) return nullptr;
  const GameObject& o = c->gameObject();
  for (size_t i = 0; i < o.childCount(); ++i) {
    if (!o.child(i).activeSelf()) continue;
    if (index-- == 0) return &o.child(i);
  }
  return nullptr;
}

// The upper bound is held at 0 because std::clamp needs its low bound not to exceed the high one.
// An empty list therefore gives 0, and callers test itemCount() where emptiness matters.
int ScrollSnap::Clamp(int index) const { return std::clamp(index, 0, std::max(itemCount() - 1, 0)); }

int ScrollSnap::currentItem() const {
  if (itemCount() == 0) return -1;
  return dragging_ ? Clamp(static_cast<int>(std::lround(position_))) : target_;
}

float ScrollSnap::ItemWidth() const {
  if (const auto p = RectTransform::PlacementOf(gameObject())) return p->local.width;
  const RectTransform* own = GetComponent<RectTransform>();
  return own != nullptr ? own->sizeDelta.x : 0.0f;
}

void ScrollSnap::Layout() {
  RectTransform* c = content.get();
  if (c == nullptr) return;
  const float width = ItemWidth();
  // Content moves against the position: at 1.5 with a width of 200 it sits at -300, halfway
  // between items 1 and 2.
  c->anchoredPosition.x = -position_ * width;
  const GameObject& o = c->gameObject();
  int i = 0;
  for (size_t k = 0; k < o.childCount(); ++k) {
    if (!o.child(k).activeSelf()) continue;
    if (auto* r = o.child(k).GetComponent<RectTransform>())
      r->anchoredPosition.x = static_cast<float>(i) * width;
    // An active child without a RectTransform still takes up a slot, which keeps slots in step
    // with item().
    ++i;
  }
}

void ScrollSnap::Arrive() {
  if (reported_ == target_ || itemCount() == 0) return;
  // Stored before the call, so a listener that goes to the same item again raises no second event.
  reported_ = target_;
  onSelectionChanged.Invoke(target_);
}

void ScrollSnap::Awake() {
  // A GoToItem made before Awake wins over startingItem.
  if (placed_) return;
  placed_ = true;
  target_ = Clamp(startingItem);
  position_ = static_cast<float>(target_);
  // The starting item counts as already reported. On an empty list -1 is kept, so the first item
  // to appear later is reported by Update.
  reported_ = itemCount() > 0 ? target_ : -1;
  Layout();
}

void ScrollSnap::GoToItem(int index) {
  placed_ = true;
  dragging_ = false;
  target_ = Clamp(index);
  position_ = static_cast<float>(target_);
  Layout();
  Arrive();
}

void ScrollSnap::NextItem() {
  dragging_ = false;
  target_ = Clamp(target_ + 1);
}

void ScrollSnap::PreviousItem() {
  dragging_ = false;
  target_ = Clamp(target_ - 1);
}

void ScrollSnap::Update() {
  if (!dragging_) {
    // Items may have come or gone; the list stays on a real one.
    target_ = Clamp(target_);
    const float goal = static_cast<float>(target_);
    // The lower limit keeps the list moving when transitionSpeed is zero or negative. At speed 4,
    // a frame of 0.02 s moves it 0.08 items.
    const float step = std::max(transitionSpeed, 0.01f) * time().unscaledDeltaTime;
    // Landing exactly on the goal prevents overshoot and makes the equality test below dependable.
    if (std::abs(goal - position_) <= step)
      position_ = goal;
    else
      position_ += std::copysign(step, goal - position_);
    if (position_ == goal) Arrive();
  }
  Layout();
}

void ScrollSnap::OnBeginDrag(const PointerEvent&) {
  if (itemCount() == 0) return;
  dragging_ = true;
  dragStart_ = position_;
}

void ScrollSnap::OnDrag(const PointerEvent& e) {
  if (!dragging_) return;
  const auto p = RectTransform::PlacementOf(gameObject());
  const float width = ItemWidth();
  const float unitsPerPixel =
      p && p->scale.x != 0 && e.scaleFactor > 0 ? 1 / (e.scaleFactor * p->scale.x) : 0;
  if (width <= 0) return;
  // Dragging right lowers the position: 100 pixels at scaleFactor 2 and scale 1 are 50 units, or
  // 0.25 of an item 200 wide.
  position_ -= e.delta.x * unitsPerPixel / width;
  position_ = std::clamp(position_, 0.0f, static_cast<float>(std::max(itemCount() - 1, 0)));
  Layout();
}

void ScrollSnap::OnEndDrag(const PointerEvent&) {
  if (!dragging_) return;
  dragging_ = false;
  const int from = Clamp(static_cast<int>(std::lround(dragStart_)));
  const float moved = position_ - static_cast<float>(from);
  int to = from;
  if (std::abs(moved) >= swipeThreshold) {
    // A drag past the threshold moves at least one item: from 2, a move of 0.2 rounds to 0 but
    // goes to 3, and a move of -1.6 goes back two, to 0.
    const int items = std::max(1, static_cast<int>(std::lround(std::abs(moved))));
    to = from + (moved > 0 ? items : -items);
  }
  target_ = Clamp(to);
}

namespace {

const bool kRegistered = RegisterComponent<ScrollSnap>("ScrollSnap", [](auto& t) {
  using S = ScrollSnap;
  t.Field("content", &S::content);
  t.Field("startingItem", &S::startingItem);
  t.Field("transitionSpeed", &S::transitionSpeed);
  t.Field("swipeThreshold", &S::swipeThreshold);
  t.Field("onSelectionChanged", &S::onSelectionChanged);
  t.Property("currentItem", &S::currentItem);
  t.Property("position", &S::position);
  t.Operation("GoToItem", &S::GoToItem);
  t.Operation("NextItem", &S::NextItem);
  t.Operation("PreviousItem", &S::PreviousItem);
});

}  // namespace
}  // namespace fennec
