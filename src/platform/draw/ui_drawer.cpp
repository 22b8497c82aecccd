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
    if (canvas->enabled()) roots_.push_back({&object, canvas, static_cast<uint32_t>(roots_.size())});
    return;
  }
  for (size_t i = 0; i < object.childCount(); ++i) FindRoots(object.child(i));
}

void UiDrawer::Draw(Engine& engine, Painter& painter) {
  engine_ = &engine;
  roots_.clear();
  for (const Scene* s : {&engine.keptScene(), engine.scenes().activeScene()}) {
    if (s == nullptr) continue;
    for (size_t i = 0; i < s->rootCount(); ++i) FindRoots(s->root(i));
  }
  std::sort(roots_.begin(), roots_.end(), [](const Root& a, const Root& b) {
    if (a.canvas->sortingOrder != b.canvas->sortingOrder)
      return a.canvas->sortingOrder < b.canvas->sortingOrder;
    return a.sequence < b.sequence;
  });
  for (const Root& r : roots_) Visit(*r.object, nullptr, 1, r.canvas->scaleFactor(engine.screen()), painter);
}

void UiDrawer::Visit(GameObject& o, const RectTransform::Placement* parent, float alpha, float scale,
                     Painter& painter) {
  if (!o.activeInHierarchy()) return;
  for (size_t i = 0; i < o.componentCount(); ++i) {
    const Component& c = o.component(i);
    const TypeInfo& type = c.type();
    if (&type == &TypeOf<Canvas>() && !c.enabled()) return;
    if (&type == &TypeOf<CanvasGroup>() && c.enabled()) alpha *= static_cast<const CanvasGroup&>(c).alpha;
  }
  // A group at alpha 0 hides everything under it.
  if (!(alpha > 0)) return;
  const Screen& screen = engine_->screen();
  RectTransform::Placement here;
  if (parent == nullptr) {
    here = o.GetComponent<Canvas>()->RootPlacement(screen);
  } else {
    const Transform& t = o.transform();
    here = RectTransform::PlaceChild(*parent, o.GetComponent<RectTransform>(), t.localPosition().xy(),
                                     t.localScale().xy());
  }
  const Rect r = here.canvasRect();
  // Canvas units (y up from the bottom) to screen pixels (y down from the top).
  const Rect px{r.x * scale, static_cast<float>(screen.height) - r.yMax() * scale, r.width * scale,
                r.height * scale};
  for (size_t i = 0; i < o.componentCount() && px.width > 0 && px.height > 0; ++i) {
    const Component& c = o.component(i);
    if (!c.enabled()) continue;
    if (&c.type() == &TypeOf<Image>()) {
      const auto& image = static_cast<const Image&>(c);
      // Gauges fill from the left.
      const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
      if (fill <= 0) continue;
      const float right = px.x + px.width * fill;
      Color color = image.color;
      color.a *= alpha;
      painter.Quad(
          {Vector2{px.x, px.yMax()}, Vector2{right, px.yMax()}, Vector2{right, px.y}, Vector2{px.x, px.y}},
          color, art_.Sprite(image.sprite), {0, 0, fill, 1});
    } else if (&c.type() == &TypeOf<Text>()) {
      const auto& text = static_cast<const Text&>(c);
      Color color = text.color;
      color.a *= alpha;
      const float pixels = static_cast<float>(text.fontSize) * scale * std::abs(here.scale.y);
      text_.Draw(painter, text.text, text.font, pixels, px, color, true);
    }
  }
  for (size_t i = 0; i < o.childCount(); ++i) Visit(o.child(i), &here, alpha, scale, painter);
}

}  // namespace fennec
