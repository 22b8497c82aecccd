/*
 * Answers whether an object's widgets may respond, by walking from it up through its parents and
 * stopping at the first enabled group that refuses.
 */
#include "platform/ui/canvas_group.h"

#include "platform/reflection/reflect.h"

namespace fennec {

bool CanvasGroup::AllowInteraction(const GameObject& object) {
  for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
    for (size_t i = 0; i < o->componentCount(); ++i) {
      const auto* g = dynamic_cast<const CanvasGroup*>(&o->component(i));
      // A disabled group is passed over, and the groups above it still count.
      if (g != nullptr && g->enabled() && !g->interactable) return false;
    }
  }
  return true;
}

namespace {

const bool kRegistered = RegisterComponent<CanvasGroup>("CanvasGroup", [](auto& t) {
  t.Field("alpha", &CanvasGroup::alpha);
  t.Field("interactable", &CanvasGroup::interactable);
  t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
});

}  // namespace
}  // namespace fennec
