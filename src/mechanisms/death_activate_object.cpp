/*
 * Polls this object's health and starts the base's Activate after a delay once it is used up. The
 * ring does not wait for that delay: it is released in the same frame.
 */
#include "mechanisms/death_activate_object.h"

#include "combat/basic_stats.h"
#include "platform/reflection/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/sequence/sequence.h"

namespace fennec {

void DeathActivateObject::Start() {
  ActivateObjectBase::Start();
  stats = GetComponent<BasicStats>();
}

void DeathActivateObject::Update() {
  if (activationStarted) return;
  const BasicStats* own = stats.get();
  // Health of exactly 0 counts as dead. Without statistics only ActivateIT can start it.
  if (!ActivateIT && (own == nullptr || own->health.CurrentVal() > 0)) return;
  // Set before the wait, so later frames during the delay do not start a second activation.
  activationStarted = true;
  StartSequence(ActivateLater());
  if (GameObject* held = ring.get()) {
    // Detached before it is shown, so that it no longer depends on its holder.
    held->SetParent(nullptr, true);
    held->SetActive(true);
  }
}

Sequence DeathActivateObject::ActivateLater() {
  co_await WaitForSeconds(activationDelay);
  Activate();
}

namespace {

const bool kRegistered = RegisterComponent<DeathActivateObject>("DeathActivateObject", [](auto& t) {
  using D = DeathActivateObject;
  t.template Base<ActivateObjectBase>();
  t.Field("activationDelay", &D::activationDelay);
  t.Field("stats", &D::stats);
  t.Field("ring", &D::ring);
  t.Field("ActivateIT", &D::ActivateIT);
});

}  // namespace
}  // namespace fennec
