/*
 * Zooms the camera when the hero enters or leaves a zone. Each zone counts the hero's shapes
 * inside it: the first one in stamps the zone from the shared counter entries_, and the last one
 * out asks LatestHolding which zone, if any, now sets the framing. Both lookups and stops go
 * through allCameraGrows, which a zone joins in Start.
 */
#include "camera/camera_grows.h"

#include <algorithm>

#include "camera/camera_2d_follow.h"
#include "platform/core/engine.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider_2d.h"
#include "platform/reflection/reflect.h"
#include "platform/render/camera.h"
#include "shared/find_in_children.h"

namespace fennec {

std::vector<Ref<CameraGrows>> CameraGrows::allCameraGrows;
Ref<CameraGrows> CameraGrows::framing_;
uint64_t CameraGrows::entries_ = 0;

namespace {

Camera* CameraOf(GameObject* object) { return object != nullptr ? object->GetComponent<Camera>() : nullptr; }

}  // namespace

void CameraGrows::Start() {
  if (CamObject == nullptr) CamObject = FindInChildren(engine().FindWithTag("Player"), "ObjectForCamera");
  if (mainCamera == nullptr) mainCamera = engine().Find("MainCamera");
  // The follower's Awake scales this size itself, so below only the zone's own size is multiplied:
  // 6 becomes about 8 on a 4:3 screen.
  if (const Camera* camera = CameraOf(mainCamera.get())) normalOrthographicSize = camera->orthographicSize;
  if (GameObject* point = CamObject.get()) normalCamObjectY = point->transform().localPosition().y;
  allCameraGrows.emplace_back(this);
  if (GameObject* camera = mainCamera.get()) {
    if (const auto* follower = camera->GetComponent<Camera2DFollow>())
      orthographicSize *= follower->screenFactor();
  }
}

bool CameraGrows::IsHero(const Collider2D& other) {
  return !other.isTrigger && other.gameObject().CompareTag("Player");
}

CameraGrows* CameraGrows::LatestHolding() {
  CameraGrows* latest = nullptr;
  for (const Ref<CameraGrows>& zone : allCameraGrows) {
    CameraGrows* z = zone.get();
    if (z != nullptr && z->heroInside() && (latest == nullptr || z->enteredAt_ > latest->enteredAt_))
      latest = z;
  }
  return latest;
}

void CameraGrows::OnTriggerEnter2D(Collider2D& other) {
  // Other colliders fail the first test and are not counted. With two hero shapes, the first makes
  // the count 1 and goes on; the second makes it 2 and returns.
  if (!IsHero(other) || ++heroShapes_ > 1) return;
  enteredAt_ = ++entries_;
  framing_ = this;
  ZoomTo(orthographicSize, CamObjectY);
}

void CameraGrows::OnTriggerExit2D(Collider2D& other) {
  // The zero test comes before the decrement: once OnDisable has cleared the count, a late exit
  // would otherwise take it below zero.
  if (!IsHero(other) || heroShapes_ == 0 || --heroShapes_ > 0) return;
  // With A entered first and B second, leaving A finds B already framing and starts nothing;
  // leaving B hands the framing back to A.
  CameraGrows* holding = LatestHolding();
  if (holding == nullptr) {
    framing_ = nullptr;
    ZoomTo(normalOrthographicSize, normalCamObjectY);
  } else if (framing_.get() != holding) {
    framing_ = holding;
    ZoomTo(holding->orthographicSize, holding->CamObjectY);
  }
}

void CameraGrows::OnDisable() { heroShapes_ = 0; }

void CameraGrows::OnDestroy() {
  std::erase_if(allCameraGrows,
                [this](const Ref<CameraGrows>& z) { return z.get() == nullptr || z.get() == this; });
}

void CameraGrows::ZoomTo(float size, float height) {
  // The running zoom may belong to another zone, and two at once would both write the camera's
  // size.
  for (const Ref<CameraGrows>& zone : allCameraGrows) {
    if (CameraGrows* z = zone.get()) z->StopSequence(z->zooming_);
  }
  zooming_ = StartSequence(Zoom(size, height));
}

Sequence CameraGrows::Zoom(float size, float height) {
  const Camera* camera = CameraOf(mainCamera.get());
  const float fromSize = camera != nullptr ? camera->orthographicSize : size;
  const GameObject* point = CamObject.get();
  const float fromHeight = point != nullptr ? point->transform().localPosition().y : height;
  float elapsed = 0;
  for (;;) {
    elapsed += time().deltaTime;
    const float t = std::min(1.0f, elapsed / kZoomSeconds);
    // Camera and point are looked up again each frame because either may go away while the
    // sequence waits.
    if (Camera* c = CameraOf(mainCamera.get())) c->orthographicSize = Mathf::Lerp(fromSize, size, t);
    if (GameObject* p = CamObject.get()) {
      Vector3 at = p->transform().localPosition();
      at.y = Mathf::Lerp(fromHeight, height, t);
      p->transform().SetLocalPosition(at);
    }
    // t is capped at 1, so the goal itself has been written by the time the sequence ends.
    if (elapsed > kZoomSeconds) co_return;
    co_await NextFrame();
  }
}

namespace {

const bool kRegistered = RegisterComponent<CameraGrows>("CameraGrows", [](auto& t) {
  using C = CameraGrows;
  t.Field("orthographicSize", &C::orthographicSize);
  t.Field("CamObjectY", &C::CamObjectY);
  t.Field("CamObject", &C::CamObject);
  t.Field("normalOrthographicSize", &C::normalOrthographicSize);
  t.Field("normalCamObjectY", &C::normalCamObjectY);
  t.Field("mainCamera", &C::mainCamera);
  t.Property("heroInside", &C::heroInside);
});

}  // namespace
}  // namespace fennec
