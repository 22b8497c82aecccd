/*
 * Gives the hero the ring on contact and announces it a little later. The trigger hides the
 * picture, switches the circle collider off, plays the particles, sets item1 on the statistics and
 * starts a sequence that waits before Activate opens the message. The bonus therefore holds even
 * when no message can be shown.
 */
#include "hero/get_ring.h"

#include "hero/fenech_stats.h"
#include "menus/menu_panels.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/reflection/reflect.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"

namespace fennec {

void GetRing::OnTriggerEnter2D(Collider2D& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  if (GameObject* ring = Ring.get()) {
    if (auto* picture = ring->GetComponent<Renderer>()) picture->SetEnabled(false);
  }
  if (auto* area = GetComponent<CircleCollider2D>()) area->SetEnabled(false);
  if (auto* particles = GetComponent<ParticleSystem>()) particles->Play();
  if (player == nullptr) player = other.gameObject().GetComponentInParent<FenechStats>();
  if (FenechStats* stats = player.get()) stats->item1 = true;
  StartSequence(ShowMessage());
}

Sequence GetRing::ShowMessage() {
  co_await WaitForSeconds(kMessageDelay);
  Activate();
}

// The message belongs to the menus; until they have it there is nothing to open.
void GetRing::Activate() {
  MenuPanels* panels = MenuPanels::Current.get();
  if (Ring == nullptr || panels == nullptr) return;
  const TypeInfo* declaring = nullptr;
  // The operation is looked up by name, so panels without it are passed over quietly;
  // fromComponent converts the pointer to the class that declared the operation.
  if (const OperationInfo* open = panels->type().FindOperation("OpenItemsMessage", &declaring))
    open->Invoke(declaring->fromComponent(panels), Arg{kRingItem});
}

namespace {

const bool kRegistered = RegisterComponent<GetRing>("GetRing", [](auto& t) {
  t.Field("Ring", &GetRing::Ring);
  t.Field("player", &GetRing::player);
  t.Operation("Activate", &GetRing::Activate);
});

}  // namespace
}  // namespace fennec
