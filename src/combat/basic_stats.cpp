/*
 * Applies hits to a Stat and shields it with a flag that a timed sequence raises and lowers. Being
 * alive is read from health alone; killed is a separate mark that a fatal TakeDamage does not set.
 */
#include "combat/basic_stats.h"

#include "platform/animation/animator.h"
#include "platform/reflection/reflect.h"

namespace fennec {

void BasicStats::TakeDamage(float damage, float /*damageToShow*/, bool /*canBeBlocked*/) {
  if (Immortal || health.CurrentVal() <= 0) return;
  health.SetCurrentVal(health.CurrentVal() - damage);
  // Health is read again after the clamped write: 30 damage on 20 health leaves 0, so a fatal hit
  // sends no trigger.
  if (Animator* a = animator.get(); a != nullptr && health.CurrentVal() > 0) a->SetTrigger("Damaged");
}

void BasicStats::Kill() {
  health.SetCurrentVal(0);
  killed = true;
}

void BasicStats::SaveStats() { health.Save(); }

void BasicStats::RestoreStats() {
  killed = false;
  // Refills to the maximum, not to the value SaveStats remembered.
  health.RestoreMaximum();
}

void BasicStats::MakeImmortal() { StartSequence(WaitImmortalTime()); }

Sequence BasicStats::WaitImmortalTime() {
  Immortal = true;
  co_await WaitForSeconds(ImmortalTime);
  Immortal = false;
}

// The co_await is what makes this body a coroutine; without it the function would have to return a
// Sequence itself.
Sequence BasicStats::Blink() { co_await NextFrame(); }

namespace {

const bool kRegistered = RegisterComponent<BasicStats>("BasicStats", [](auto& t) {
  t.Field("ImmortalTime", &BasicStats::ImmortalTime);
  t.Field("Immortal", &BasicStats::Immortal);
  t.Field("health", &BasicStats::health);
  t.Field("animator", &BasicStats::animator);
  t.Field("killed", &BasicStats::killed);
  t.Property("isAlive", &BasicStats::isAlive);
  t.Operation("Kill", &BasicStats::Kill);
  t.Operation("SaveStats", &BasicStats::SaveStats);
  t.Operation("RestoreStats", &BasicStats::RestoreStats);
  t.Operation("MakeImmortal", &BasicStats::MakeImmortal);
  t.WritesParameter("Damaged", AnimatorParameterType::Trigger);
});

}  // namespace
}  // namespace fennec
