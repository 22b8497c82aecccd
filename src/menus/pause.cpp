#include "menus/pause.h"

#include "platform/reflection/reflect.h"

namespace fennec {

Ref<Pause> Pause::Current;

void Pause::Awake() { Current = this; }

namespace {

const bool kRegistered = RegisterComponent<Pause>("Pause", [](auto& t) {
  t.Field("isPaused", &Pause::isPaused);
  t.Field("buttons", &Pause::buttons);
  t.Field("modes", &Pause::modes);
});

}  // namespace
}  // namespace fennec
