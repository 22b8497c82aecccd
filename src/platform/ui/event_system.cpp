/*
 * Turns a frame's pointer input into widget callbacks. BeginFrame replays the inputs in order
 * through Down, Move and Up, which share one entry of pointers_ per pointer, kept from press to
 * release. Down raycasts once and fixes the objects that get the press, click and drag; Move and
 * Up serve those without searching again, except that a click needs a second raycast at the
 * release. Raycast relies on RaycastWalk, whose order of visits decides which target is on top.
 */
#include "platform/ui/event_system.h"

#include <climits>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace fennec {
namespace {

const bool kRegistered = RegisterSystem<EventSystem>(SystemOrder::kUserInterface);

bool Handles(const GameObject& o, uint32_t events) {
  for (size_t i = 0; i < o.componentCount(); ++i) {
    Component& c = o.component(i);
    const auto* h = dynamic_cast<const PointerHandler*>(&c);
    if (h != nullptr && (h->pointerEvents() & events) != 0 && c.isActiveAndEnabled()) return true;
  }
  return false;
}

// The nearest object from `o` up that handles `events`.
GameObject* HandlerAbove(GameObject* o, uint32_t events) {
  for (; o != nullptr; o = o->parent()) {
    if (Handles(*o, events)) return o;
  }
  return nullptr;
}

// Calls `call` on every enabled handler of `event` on `o`. By index: a handler may add
// components.
template <class F>
void Dispatch(GameObject* o, uint32_t event, F call) {
  if (o == nullptr) return;
  for (size_t i = 0; i < o->componentCount(); ++i) {
    Component& c = o->component(i);
    auto* h = dynamic_cast<PointerHandler*>(&c);
    if (h != nullptr && (h->pointerEvents() & event) != 0 && c.isActiveAndEnabled()) call(*h);
  }
}

// One walk over the user interface in drawing order, looking for the last (top-most)
// raycast target under `point`.
struct RaycastWalk {
  const Screen& screen;
  Vector2 point;  // screen pixels
  EventSystem::Hit best;
  // The lowest int, so that a canvas with a negative sorting order can still be hit.
  int bestSorting = INT_MIN;

  // `parent` is null until a root canvas is met; below it, `scale` and `sorting` stay those of
  // that root, so a nested canvas's sortingOrder has no say here. `blocks` is passed by value, so
  // a group's refusal reaches its own subtree and not its siblings.
  void Visit(GameObject& o, const RectTransform::Placement* parent, bool blocks, float scale, int sorting) {
    if (!o.activeInHierarchy()) return;
    // One pass over the components, by registered type: this walk runs over the whole
    // interface for every press and release.
    const Canvas* canvas = nullptr;
    bool hitHere = false;
    for (size_t i = 0; i < o.componentCount(); ++i) {
      const Component& c = o.component(i);
      const TypeInfo& type = c.type();
      // Canvas and CanvasGroup are final, so comparing the exact type is enough; Graphic is a base
      // class and needs IsA.
      if (&type == &TypeOf<Canvas>()) {
        if (!c.enabled()) return;
        canvas = static_cast<const Canvas*>(&c);
      } else if (&type == &TypeOf<CanvasGroup>()) {
        if (c.enabled() && !static_cast<const CanvasGroup&>(c).blocksRaycasts) blocks = false;
      } else if (type.IsA(TypeOf<Graphic>())) {
        if (c.enabled() && static_cast<const Graphic&>(c).raycastTarget) hitHere = true;
      }
    }
    RectTransform::Placement here;
    if (parent == nullptr) {
      if (canvas == nullptr) {
        for (size_t i = 0; i < o.childCount(); ++i) Visit(o.child(i), nullptr, true, 1, 0);
        return;
      }
      // World-space canvases take no pointer hits.
      if (canvas->worldSpace()) return;
      here = canvas->RootPlacement(screen);
      scale = canvas->scaleFactor(screen);
      sorting = canvas->sortingOrder;
    } else {
      const Transform& t = o.transform();
      here = RectTransform::PlaceChild(*parent, o.GetComponent<RectTransform>(), t.localPosition().xy(),
                                       t.localScale().xy());
    }
    if (hitHere && blocks) {
      const Rect r = here.canvasRect();
      // The rectangle is in canvas units and the point in pixels: at scale 1.5, pixel 300 is unit
      // 200. On equal sorting the later visit wins (>=), as it is drawn on top; a zero scale
      // leaves no width or height to hit.
      if (r.width > 0 && r.height > 0 && r.Contains(point / scale) && sorting >= bestSorting) {
        best = {&o, scale};
        bestSorting = sorting;
      }
    }
    for (size_t i = 0; i < o.childCount(); ++i) Visit(o.child(i), &here, blocks, scale, sorting);
  }
};

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) { pointers_.reserve(10); }

EventSystem::Hit EventSystem::Raycast(Vector2 screenPoint) const {
  RaycastWalk walk{engine_.screen(), screenPoint, {}, INT_MIN};
  // The active scene is walked second, so on equal sorting its targets win over the kept scene's.
  for (const Scene* s : {&engine_.keptScene(), engine_.scenes().activeScene()}) {
    if (s == nullptr) continue;
    for (size_t i = 0; i < s->rootCount(); ++i) walk.Visit(s->root(i), nullptr, true, 1, 0);
  }
  return walk.best;
}

EventSystem::Pointer* EventSystem::Find(int id) {
  for (Pointer& p : pointers_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

void EventSystem::BeginFrame(Engine& engine) {
  const Input* input = engine.system<Input>();
  if (input == nullptr) return;
  for (const Input::PointerInput& in : input->pointerInput()) {
    // Looked up anew for each input, since Down and the erase below can move the entries. A second
    // Down for a held id, or a Move or Up without a press, is dropped.
    Pointer* p = Find(in.pointerId);
    switch (in.kind) {
      case Input::PointerInput::Kind::Down:
        if (p == nullptr) Down(in.pointerId, in.position);
        break;
      case Input::PointerInput::Kind::Move:
        if (p != nullptr) Move(*p, in.position);
        break;
      case Input::PointerInput::Kind::Up:
        if (p != nullptr) {
          Up(*p, in.position);
          std::erase_if(pointers_, [&](const Pointer& q) { return q.id == in.pointerId; });
        }
        break;
    }
  }
}

void EventSystem::Down(int id, Vector2 at) {
  const Hit hit = Raycast(at);
  Pointer p;
  p.id = id;
  p.pressPosition = p.position = at;
  p.scaleFactor = hit.scaleFactor;
  if (hit.object != nullptr) {
    GameObject* down = HandlerAbove(hit.object, PointerHandler::kDown);
    GameObject* click = HandlerAbove(hit.object, PointerHandler::kClick);
    // Falls back to the click handler, so that an object taking up and click but not down still
    // gets its release.
    p.press = down != nullptr ? down : click;
    p.click = click;
    p.drag = HandlerAbove(hit.object, PointerHandler::kDrag);
  }
  // A press that hits nothing is stored too, with no objects and scale 1; its moves and release
  // then call nobody.
  pointers_.push_back(p);
  const PointerEvent e{id, at, at, {}, p.scaleFactor};
  Dispatch(p.press.get(), PointerHandler::kDown, [&](PointerHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::Move(Pointer& p, Vector2 at) {
  const Vector2 delta = at - p.position;
  p.position = at;
  if (p.dragging) {
    const PointerEvent e{p.id, at, p.pressPosition, delta, p.scaleFactor};
    Dispatch(p.drag.get(), PointerHandler::kDrag, [&](PointerHandler& h) { h.OnDrag(e); });
    return;
  }
  // A movement of (6, 8) has length 10 and starts the drag; (6, 7), about 9.2, does not.
  if (p.drag.get() == nullptr || (at - p.pressPosition).Length() < kDragThreshold) return;
  // The drag starts with all the movement since the press, so nothing of it is lost.
  p.dragging = true;
  const PointerEvent e{p.id, at, p.pressPosition, at - p.pressPosition, p.scaleFactor};
  Dispatch(p.drag.get(), PointerHandler::kDrag, [&](PointerHandler& h) {
    h.OnBeginDrag(e);
    h.OnDrag(e);
  });
}

void EventSystem::Up(Pointer& p, Vector2 at) {
  // Catches up with the release point first, which may start a drag and so rule out the click
  // below.
  if (at != p.position) Move(p, at);
  const PointerEvent e{p.id, at, p.pressPosition, {}, p.scaleFactor};
  Dispatch(p.press.get(), PointerHandler::kUp, [&](PointerHandler& h) { h.OnPointerUp(e); });
  if (!p.dragging && p.click.get() != nullptr) {
    const Hit release = Raycast(at);
    // Compares handlers, not hit objects: pressing a button's label and releasing over its image
    // still clicks when the same object handles both.
    if (release.object != nullptr && HandlerAbove(release.object, PointerHandler::kClick) == p.click.get())
      Dispatch(p.click.get(), PointerHandler::kClick, [&](PointerHandler& h) { h.OnPointerClick(e); });
  }
  if (p.dragging) Dispatch(p.drag.get(), PointerHandler::kDrag, [&](PointerHandler& h) { h.OnEndDrag(e); });
}

}  // namespace fennec
