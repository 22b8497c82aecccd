#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "camera/camera_shake_helper.h"
#include "camera/simple_parallax.h"
#include "hero/hero_level.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "support/allocation_counter.h"

namespace fennec {
namespace {

// The camera's per-frame work in a level: following the running hero, a zoom zone in and
// out, a shake, a backdrop sliding and a shadow on the ground. Once each has run once,
// doing it all again allocates nothing.
TEST(CameraFrames, FollowingZoomingShakingAndShadowsAllocateNothingOnceWarm) {
  test::HeroLevel level(R"(
    { "name": "Zone", "position": [8, 4, 0],
      "components": [ { "type": "BoxCollider2D", "size": [4, 10], "isTrigger": true },
                      { "type": "CameraGrows", "orthographicSize": 7, "CamObjectY": 2 } ] },
    { "name": "Lantern", "position": [2, 2.5, 0],
      "components": [ { "type": "ImageShadow", "whatIsGround": ["Ground"] } ],
      "children": [ { "name": "Shadow", "components": [ { "type": "SpriteRenderer", "sprite": "Shadow" } ] } ] },
    { "name": "Sky", "position": [0, 0, 0],
      "components": [ { "type": "SpriteRenderer", "size": [40, 12] } ] })");
  level.Begin();
  GameObject& eye = level.Find("MainCamera");
  GameObject& backdrop = level.e().CreateObject("SimpleParallax", &eye);
  backdrop.AddComponent<SpriteRenderer>().size = {40, 20};
  backdrop.AddComponent<SimpleParallax>();
  const Camera& camera = *eye.GetComponent<Camera>();
  const float normal = camera.orthographicSize;
  float widest = 0, leftmost = 0;
  auto run = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      level.Run(1);
      widest = std::max(widest, camera.orthographicSize);
      leftmost = std::min(leftmost, eye.transform().position().x);
    }
  };
  auto round = [&] {
    level.hero().transform().SetPosition({0, 0.605f, 0});
    level.Steer(1);
    run(1.2);  // into the zone
    CameraShakeHelper::Shake(0.3f, 10, 0.5f);
    level.Steer(-1);
    run(1.5);  // and out of it, back past the start
    level.Steer(0);
    run(1.2);
  };
  round();
  widest = leftmost = 0;
  test::AllocationCounter count;
  round();
  EXPECT_EQ(count.allocations(), 0u);
  EXPECT_GT(widest, normal + 0.5f) << "the zone zoomed";
  EXPECT_FLOAT_EQ(camera.orthographicSize, normal) << "and back";
  EXPECT_LT(leftmost, -1) << "the camera followed";
  EXPECT_GT(level.Find("Lantern/Shadow").GetComponent<SpriteRenderer>()->color.a, 0.3f);
  EXPECT_NE(backdrop.transform().localPosition().x, 0);
}

}  // namespace
}  // namespace fennec
