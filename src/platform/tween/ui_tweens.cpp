/*
 * Starts alpha and colour tweens for widgets, each on the TweenSystem of the widget's own engine.
 */
#include "platform/tween/ui_tweens.h"

#include "platform/core/engine.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace fennec {
namespace {

// Dereferenced without a check, so the engine must have a TweenSystem.
TweenSystem& TweensOf(const Component& c) { return *c.engine().system<TweenSystem>(); }

}  // namespace

Tween TweenAlpha(CanvasGroup& group, float to, float seconds) {
  return TweensOf(group).To(group, group.alpha, to, seconds);
}

Tween TweenAlpha(Graphic& graphic, float to, float seconds) {
  // Reads and writes color.a alone, so a change made to red, green or blue while the tween runs is
  // not overwritten.
  TweenAccess access{&graphic, &graphic,
                     [](const void* g) { return TweenValue::Of(static_cast<const Graphic*>(g)->color.a); },
                     [](void* g, const TweenValue& v) { static_cast<Graphic*>(g)->color.a = v.As<float>(); }};
  return TweensOf(graphic).To(access, TweenValue::Of(to), seconds);
}

Tween TweenColor(Graphic& graphic, const Color& to, float seconds) {
  return TweensOf(graphic).To(graphic, graphic.color, to, seconds);
}

}  // namespace fennec
