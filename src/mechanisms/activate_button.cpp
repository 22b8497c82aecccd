/*
 * Switches the button on when a box shape tagged "ButtonStone" lies in its trigger; the stay
 * callback repeats, so Activate is called only while activated is not yet set.
 */
#include "mechanisms/activate_button.h"

#include "platform/physics/collider_2d.h"
#include "platform/reflection/reflect.h"
#include "platform/scene/game_object.h"

namespace fennec {

void ActivateButton::OnTriggerStay2D(Collider2D& other) {
  if (!other.gameObject().CompareTag("ButtonStone") || other.shapeType() != ColliderShape2D::Box) return;
  isInTouch = true;
  if (!activated) Activate();
}

namespace {
const bool kRegistered = RegisterComponent<ActivateButton>(
    "ActivateButton", [](auto& t) { t.template Base<ActivateObjectBase>(); });
}  // namespace
}  // namespace fennec
