/*
 * Registers TriggerCounter with the reflection system during static initialisation, exposing both
 * counts as named fields.
 */
#include "platform/physics/trigger_counter.h"

#include "platform/reflection/reflect.h"

namespace fennec {
namespace {
const bool kRegistered = RegisterComponent<TriggerCounter>("TriggerCounter", [](auto& t) {
  t.Field("enters", &TriggerCounter::enters);
  t.Field("exits", &TriggerCounter::exits);
});
}  // namespace
}  // namespace fennec
