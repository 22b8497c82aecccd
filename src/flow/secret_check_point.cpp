/*
 * Makes this object the hero's secret respawn point and takes the stats snapshot when a living
 * hero enters the trigger.
 */
#include "flow/secret_check_point.h"

#include "hero/fenech_character_controller.h"
#include "hero/fenech_stats.h"
#include "platform/physics/collider_2d.h"
#include "platform/reflection/reflect.h"

namespace fennec {

void SecretcheckPoint::OnTriggerEnter2D(Collider2D& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  auto* stats = other.gameObject().GetComponentInParent<FenechStats>();
  // A hero that falls in dead changes neither the respawn point nor the snapshot.
  if (stats == nullptr || stats->health.CurrentVal() <= 0) return;
  if (auto* controller = stats->GetComponent<FenechCharacterController>())
    controller->SecretCheckPoint = &gameObject();
  stats->SaveStats();
}

namespace {
const bool kRegistered = RegisterComponent<SecretcheckPoint>("SecretcheckPoint", [](auto&) {});
}  // namespace

}  // namespace fennec
