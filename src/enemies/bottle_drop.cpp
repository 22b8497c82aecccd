#include "enemies/bottle_drop.h"

#include "enemies/dropped_item.h"
#include "platform/animation/animator.h"
#include "platform/physics/collider_2d.h"
#include "platform/reflection/reflect.h"
#include "platform/scene/game_object.h"

namespace fennec {

void BottleDrop::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
  GameObject& bottle = animator.gameObject();
  if (auto* item = bottle.GetComponent<DroppedItem>()) item->SetEnabled(true);
  // Its shape comes on with it, so that a hero standing where it lands takes it.
  if (auto* shape = bottle.GetComponent<Collider2D>()) shape->SetEnabled(true);
  animator.SetEnabled(false);
}

namespace {

const bool kRegistered = RegisterStateHook<BottleDrop>("BottleDrop", [](auto&) {});

}  // namespace
}  // namespace fennec
