/*
 * Slides a picture against the camera's movement. Start measures the level once, from the
 * renderers active at that moment and outside the camera's own tree; each LateUpdate turns the
 * camera's offset from the level's centre into a shift through Slide.
 */
#include "camera/simple_parallax.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/math/mathf.h"
#include "platform/reflection/reflect.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace fennec {
namespace {

bool Under(const GameObject& object, const GameObject* root) {
  for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
    if (o == root) return true;
  }
  return false;
}

Camera* CameraAbove(const GameObject& object) {
  Camera* own = object.parent() != nullptr ? object.parent()->GetComponentInParent<Camera>() : nullptr;
  return own != nullptr ? own : Camera::main();
}

// How far the picture slides for the camera `offset` from the level's centre: in
// proportion across the level's half-extent, within ±limit. A level of no extent has
// nowhere to slide.
float Slide(float limit, float offset, float halfExtent) {
  if (!(halfExtent > 0)) return 0;
  // With limit 2 and halfExtent 50, an offset of 25 gives 1, and one of 80 gives 3.2, cut to 2.
  return Mathf::Clamp(limit * offset / halfExtent, -limit, limit);
}

}  // namespace

void SimpleParallax::Start() {
  if (rt == nullptr) rt = GetComponent<Renderer>();
  const Camera* camera = CameraAbove(gameObject());
  const GameObject* moving = camera != nullptr ? &camera->gameObject() : &gameObject();
  // The box grows from the origin, so it contains that point; with no renderers it has no extent
  // and Slide returns 0.
  Vector2 lo{0, 0}, hi{0, 0};
  std::vector<Renderer*> renderers;
  engine().ForEachObject([&](GameObject& o) {
    // Whatever hangs under the camera moves with it, so it says nothing about the level's extent.
    if (!o.activeInHierarchy() || Under(o, moving)) return;
    renderers.clear();
    o.GetComponents<Renderer>(renderers);
    for (const Renderer* r : renderers) {
      const Rect b = r->bounds();
      lo = {std::min(lo.x, b.x), std::min(lo.y, b.y)};
      hi = {std::max(hi.x, b.xMax()), std::max(hi.y, b.yMax())};
    }
  });
  sceneBounds = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void SimpleParallax::LateUpdate() {
  const Renderer* picture = rt.get();
  const Camera* camera = CameraAbove(gameObject());
  if (picture == nullptr || camera == nullptr) return;
  const Rect image = picture->bounds();
  const Rect view = camera->viewRect();
  // An image 24 m wide in a view of 20 has 4 m to spare; kTravel scales that, and half goes to
  // each side.
  const float limitX = std::fabs(image.width - view.width) * kTravel / 2;
  const float limitY = std::fabs(image.height - view.height) * kTravel / 2;
  const Vector3 eye = camera->transform().position();
  const Vector2 centre = sceneBounds.center();
  const float px = Slide(limitX, eye.x - centre.x, sceneBounds.width / 2);
  const float py = Slide(limitY, eye.y - centre.y, sceneBounds.height / 2);
  // The minus moves the picture left as the camera goes right; depth stays as it was.
  transform().SetLocalPosition({-px, -py, transform().localPosition().z});
}

namespace {

const bool kRegistered = RegisterComponent<SimpleParallax>("SimpleParallax", [](auto& t) {
  t.Field("sceneBounds", &SimpleParallax::sceneBounds);
  t.Field("rt", &SimpleParallax::rt);
});

}  // namespace
}  // namespace fennec
