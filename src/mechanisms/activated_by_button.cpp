/*
 * Watches a set of pressure plates and, when all are down, shows this object to the player a
 * single time. Update polls the plates, moves the camera here and starts the animation, while the
 * LookBack sequence returns the camera later. Both share mainCameraPos, which must be saved before
 * the camera moves.
 */
#include "mechanisms/activated_by_button.h"

#include "camera/camera_2d_follow.h"
#include "mechanisms/activate_button.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/reflection/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/sequence/sequence.h"

namespace fennec {

void ActivatedByButton::Start() {
  mainCamera = engine().Find("MainCamera");
  if (GameObject* camera = mainCamera.get()) cameraFollow = camera->GetComponent<Camera2DFollow>();
}

void ActivatedByButton::Update() {
  // The empty case needs its own test: the loop below would leave canOpen true with no plates.
  if (isOpen || Activators.empty()) return;
  canOpen = true;
  for (const Ref<ActivateButton>& ref : Activators) {
    const ActivateButton* plate = ref.get();
    // An empty entry counts as a plate that is not down, so it keeps the object hidden.
    if (plate == nullptr || !plate->activated) canOpen = false;
  }
  if (!canOpen) return;
  // The follower would fight the move below, so it is off until LookBack runs.
  if (Camera2DFollow* follower = cameraFollow.get()) follower->SetEnabled(false);
  if (GameObject* camera = mainCamera.get()) {
    mainCameraPos = camera->transform().position();
    const Vector3 here = transform().position();
    camera->transform().SetPosition({here.x, here.y, mainCameraPos.z});
  }
  StartSequence(LookBack());
  if (auto* animation = GetComponent<Animation>()) {
    animation->Play();
  } else if (auto* animator = GetComponent<Animator>()) {
    animator->SetEnabled(true);
  }
  // From here on Update returns at once, so the look and the animation are not started again.
  isOpen = true;
}

Sequence ActivatedByButton::LookBack() {
  co_await WaitForSeconds(kLook);
  if (Camera2DFollow* follower = cameraFollow.get()) follower->SetEnabled(true);
  // The camera jumps straight back to the saved place, and the follower carries on from there.
  if (GameObject* camera = mainCamera.get()) camera->transform().SetPosition(mainCameraPos);
}

namespace {

const bool kRegistered = RegisterComponent<ActivatedByButton>("ActivatedByButton", [](auto& t) {
  using A = ActivatedByButton;
  t.Field("Activators", &A::Activators);
  t.Field("isOpen", &A::isOpen);
  t.Field("canOpen", &A::canOpen);
  t.Field("cameraFollow", &A::cameraFollow);
  t.Field("mainCamera", &A::mainCamera);
  t.Field("mainCameraPos", &A::mainCameraPos);
});

}  // namespace
}  // namespace fennec
