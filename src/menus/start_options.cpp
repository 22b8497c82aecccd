#include "menus/start_options.h"

#include "platform/reflection/reflect.h"

namespace fennec {

Ref<StartOptions> StartOptions::Current;

void StartOptions::Awake() {
  if (Current == nullptr) Current = this;
}

namespace {

const bool kRegistered = RegisterComponent<StartOptions>("StartOptions", [](auto& t) {
  t.Field("AdventureLevelComplexity", &StartOptions::AdventureLevelComplexity);
  t.Field("inGame", &StartOptions::inGame);
});

}  // namespace
}  // namespace fennec
