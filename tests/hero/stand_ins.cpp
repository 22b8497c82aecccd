/*
 * Keeps each hit's arguments as given, then lets the base statistics take the hit.
 */
#include "hero/stand_ins.h"

#include "platform/reflection/reflect.h"

namespace fennec::test {

void RecordingStats::TakeDamage(float damage, float damageToShow, bool canBeBlocked) {
  hits.push_back({damage, damageToShow, canBeBlocked});
  BasicStats::TakeDamage(damage, damageToShow, canBeBlocked);
}

namespace {

// Registered during static initialization, so level data can name the type and set inherited
// fields such as health.
const bool kStats =
    RegisterComponent<RecordingStats>("RecordingStats", [](auto& t) { t.template Base<BasicStats>(); });

}  // namespace
}  // namespace fennec::test
