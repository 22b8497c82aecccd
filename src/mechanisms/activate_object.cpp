#include "mechanisms/activate_object.h"

#include "platform/animation/animator.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/reflection/reflect.h"
#include "platform/render/particle_system.h"
#include "shared/find_in_children.h"

namespace fennec {

// What both paths leave behind: the lever turned, the activator's own animation opened
// and the target shown.
void ActivateObject::ShowEndState() {
  if (GameObject* point = FindInChildren(&gameObject(), "point")) {
    if (auto* animator = point->GetComponent<Animator>()) animator->Play("Richag");
  }
  if (auto* animator = GetComponent<Animator>()) animator->SetTrigger("Open");
  if (GameObject* target = WhaToShow.get()) {
    if (auto* animator = target->GetComponent<Animator>()) animator->SetBool("Active", true);
    if (auto* particles = target->GetComponent<ParticleSystem>()) particles->Play();
  }
}

void ActivateObject::Activate() {
  ShowEndState();
  activated = true;
}

void ActivateObject::SilentActivate() {
  ShowEndState();
  if (GameObject* target = enableObject.get()) {
    if (auto* box = target->GetComponent<BoxCollider2D>()) box->SetEnabled(true);
  }
  activated = true;
}

namespace {

const bool kRegistered = RegisterComponent<ActivateObject>("ActivateObject", [](auto& t) {
  using A = ActivateObject;
  t.Field("activated", &A::activated);
  t.Field("WhaToShow", &A::WhaToShow);
  t.Field("enableObject", &A::enableObject);
  t.Operation("Activate", &A::Activate);
  t.Operation("SilentActivate", &A::SilentActivate);
});

}  // namespace
}  // namespace fennec
