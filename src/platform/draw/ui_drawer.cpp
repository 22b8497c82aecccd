/*
 * Draws canvases by walking their object trees. Draw gathers the overlay roots, sorts them and
 * gives each a map from canvas units to pixels; DrawCanvas stores that map and starts Visit, which
 * places each object from its parent's placement and paints it before its children. The
 * WorldDrawer enters at DrawCanvas with a map of its own.
 */
#include "platform/draw/ui_drawer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/draw/art_cache.h"
#include "platform/draw/painter.h"
#include "platform/draw/text_painter.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace fennec {

void UiDrawer::FindRoots(GameObject& object) {
  if (!object.activeInHierarchy()) return;
  if (const auto* canvas = object.GetComponent<Canvas>()) {
    // A world-space canvas, and all under it, belongs to the world.
    if (canvas->enabled() && !canvas->worldSpace())
      roots_.push_back({&object, canvas, static_cast<uint32_t>(roots_.size())});
    // Stops at a disabled canvas as well, so canvases nested in it do not become roots.
    return;
  }
  for (size_t i = 0; i < object.childCount(); ++i) FindRoots(object.child(i));
}

void UiDrawer::Draw(Engine& engine, Painter& painter) {
  roots_.clear();
  // The kept scene comes first, so at equal sorting orders its canvases lie under the active
  // scene's.
  for (const Scene* s : {&engine.keptScene(), engine.scenes().activeScene()}) {
    if (s == nullptr) continue;
    for (size_t i = 0; i < s->rootCount(); ++i) FindRoots(s->root(i));
  }
  std::sort(roots_.begin(), roots_.end(), [](const Root& a, const Root& b) {
    if (a.canvas->sortingOrder != b.canvas->sortingOrder)
      return a.canvas->sortingOrder < b.canvas->sortingOrder;
    // std::sort may reorder equals, so the sequence settles them.
    return a.sequence < b.sequence;
  });
  // Canvas units (y up from the bottom) to screen pixels (y down from the top).
  const float height = static_cast<float>(engine.screen().height);
  for (const Root& r : roots_) {
    const float scale = r.canvas->scaleFactor(engine.screen());
    // On a screen 1080 high at scale 2, canvas point (100, 50) lands on pixel (200, 980).
    DrawCanvas(engine, *r.object, {{0, height}, {scale, 0}, {0, -scale}}, painter);
  }
}

void UiDrawer::DrawCanvas(const Engine& engine, GameObject& canvas, const Frame& frame, Painter& painter) {
  engine_ = &engine;
  frame_ = frame;
  // The null parent marks the root, which must carry a Canvas because Visit takes its placement
  // from there.
  Visit(canvas, nullptr, 1, painter);
}

void UiDrawer::Visit(GameObject& o, const RectTransform::Placement* parent, float alpha, Painter& painter) {
  if (!o.activeInHierarchy()) return;
  for (size_t i = 0; i < o.componentCount(); ++i) {
    const Component& c = o.component(i);
    const TypeInfo& type = c.type();
    if (&type == &TypeOf<Canvas>() && !c.enabled()) return;
    if (&type == &TypeOf<CanvasGroup>() && c.enabled()) alpha *= static_cast<const CanvasGroup&>(c).alpha;
  }
  // A group at alpha 0 hides everything under it.
  if (!(alpha > 0)) return;
  RectTransform::Placement here;
  if (parent == nullptr) {
    here = o.GetComponent<Canvas>()->RootPlacement(engine_->screen());
  } else {
    const Transform& t = o.transform();
    here = RectTransform::PlaceChild(*parent, o.GetComponent<RectTransform>(), t.localPosition().xy(),
                                     t.localScale().xy());
  }
  const Rect r = here.canvasRect();
  // An empty rectangle skips only the object's own pictures; its children are still visited.
  for (size_t i = 0; i < o.componentCount() && r.width > 0 && r.height > 0; ++i) {
    const Component& c = o.component(i);
    if (!c.enabled()) continue;
    if (&c.type() == &TypeOf<Image>()) {
      const auto& image = static_cast<const Image&>(c);
      // Gauges fill from the left.
      const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
      if (fill <= 0) continue;
      const float right = r.x + r.width * fill;
      Color color = image.color;
      color.a *= alpha;
      // The texture is cut by the same share as the rectangle: at fill 0.25 the left quarter
      // shows, unsqueezed.
      painter.Quad({frame_.Map({r.x, r.y}), frame_.Map({right, r.y}), frame_.Map({right, r.yMax()}),
                    frame_.Map({r.x, r.yMax()})},
                   color, art_.Sprite(image.sprite), {0, 0, fill, 1});
    } else if (&c.type() == &TypeOf<Text>()) {
      const auto& text = static_cast<const Text&>(c);
      Color color = text.color;
      color.a *= alpha;
      // Text stays upright: it is laid out in the box the rectangle covers on the screen.
      const Vector2 corners[] = {frame_.Map({r.x, r.y}), frame_.Map({r.xMax(), r.y}),
                                 frame_.Map({r.xMax(), r.yMax()}), frame_.Map({r.x, r.yMax()})};
      // The frame may turn or flip the rectangle, so no corner is known to be the smallest.
      Vector2 lo = corners[0], hi = corners[0];
      for (const Vector2& p : corners) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
      }
      // Font size 20, 2 pixels per unit and a scale of 0.5 give 20 pixels.
      const float pixels = static_cast<float>(text.fontSize) * frame_.up.Length() * std::abs(here.scale.y);
      text_.Draw(painter, text.text, text.font, pixels, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, color, true);
    }
  }
  for (size_t i = 0; i < o.childCount(); ++i) Visit(o.child(i), &here, alpha, painter);
}

}  // namespace fennec
