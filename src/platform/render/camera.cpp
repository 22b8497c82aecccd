/*
 * Picks the main camera and converts points between world units and screen pixels, both ways
 * through a viewRect() worked out afresh from position, size and aspect, so no stored rectangle
 * needs updating.
 */
#include "platform/render/camera.h"

#include "platform/core/engine.h"
#include "platform/reflection/reflect.h"

namespace fennec {

Camera* Camera::main() {
  const Engine* engine = Engine::current();
  return engine != nullptr ? main(*engine) : nullptr;
}

Camera* Camera::main(const Engine& engine) {
  Camera* tagged = nullptr;
  Camera* first = nullptr;
  engine.ForEachObject([&](GameObject& o) {
    // Returning ends only this callback, not the walk, so this test keeps a later tagged camera
    // from replacing the first.
    if (tagged != nullptr || !o.activeInHierarchy()) return;
    auto* c = o.GetComponent<Camera>();
    if (c == nullptr || !c->enabled()) return;
    if (o.CompareTag("MainCamera")) tagged = c;
    if (first == nullptr) first = c;
  });
  return tagged != nullptr ? tagged : first;
}

float Camera::aspect() const { return engine().screen().aspect(); }

Rect Camera::viewRect() const {
  const Vector3 c = transform().position();
  const float h = 2 * orthographicSize;
  const float w = h * aspect();
  return {c.x - w / 2, c.y - h / 2, w, h};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Rect v = viewRect();
  const Screen& s = engine().screen();
  // With orthographicSize 5, a 1600 by 800 screen and the camera at x 0, the view spans -10 to 10,
  // so world x 5 gives 15 / 20 * 1600 = 1200.
  const float x = v.width > 0 ? (world.x - v.x) / v.width * static_cast<float>(s.width) : 0;
  const float y = v.height > 0 ? (world.y - v.y) / v.height * static_cast<float>(s.height) : 0;
  return {x, y, world.z - transform().position().z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  const Rect v = viewRect();
  const Screen& s = engine().screen();
  // Undoes WorldToScreenPoint: pixel 1200 there gives -10 + 0.75 * 20 = 5. A screen without width
  // yields the view's left edge instead of dividing by zero.
  const float x = s.width > 0 ? v.x + screen.x / static_cast<float>(s.width) * v.width : v.x;
  const float y = s.height > 0 ? v.y + screen.y / static_cast<float>(s.height) * v.height : v.y;
  return {x, y, transform().position().z + screen.z};
}

namespace {

const bool kRegistered = RegisterComponent<Camera>("Camera", [](auto& t) {
  t.Field("orthographicSize", &Camera::orthographicSize);
  t.Field("backgroundColor", &Camera::backgroundColor);
  t.Property("aspect", &Camera::aspect);
  t.Property("viewRect", &Camera::viewRect);
});

}  // namespace
}  // namespace fennec
