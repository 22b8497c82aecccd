#include "camera/simple_parallax.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// A 16:9 camera of size 5 (a view of 17.7778 x 10) with a 30 x 16 picture under it,
// over a level whose renderers span `level` (plus the origin).
struct ParallaxRig {
  explicit ParallaxRig(Rect level) {
    GameObject& ground = engine->CreateObject("Level");
    ground.transform().SetPosition({level.center().x, level.center().y, 0});
    ground.AddComponent<SpriteRenderer>().size = {level.width, level.height};
    eye = &engine->CreateObject("MainCamera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>().orthographicSize = 5;
    eye->transform().SetPosition({0, 0, -10});
    picture = &engine->CreateObject("SimpleParallax", eye);
    picture->transform().SetLocalPosition({0, 0, 30});
    picture->AddComponent<SpriteRenderer>().size = {30, 16};
    parallax = &picture->AddComponent<SimpleParallax>();
    engine.Run(1);
  }
  Vector3 Slid(float x, float y) {
    eye->transform().SetPosition({x, y, -10});
    engine.Run(1);
    return picture->transform().localPosition();
  }

  test::TestEngine engine;
  GameObject* eye;
  GameObject* picture;
  SimpleParallax* parallax;
};

TEST(SimpleParallax, TheSceneBoxHoldsEveryRendererAndTheOriginButNotTheCamerasOwn) {
  ParallaxRig rig({5, 1, 10, 2});
  const Rect box = rig.parallax->sceneBounds;
  EXPECT_FLOAT_EQ(box.x, 0);
  EXPECT_FLOAT_EQ(box.y, 0);
  EXPECT_FLOAT_EQ(box.xMax(), 15);
  EXPECT_FLOAT_EQ(box.yMax(), 3);
}

// Across a level from -20 to 20 (and -2 to 2) the picture slides the other way, in
// proportion, up to 95% of its room past the view on either side: (30 - 17.7778) × 0.95
// ÷ 2 across, (16 - 10) × 0.95 ÷ 2 up and down. Beyond the level's edges, on either
// side, it goes no further.
TEST(SimpleParallax, ThePictureSlidesAgainstTheCameraWithinItsRoomOnBothSides) {
  ParallaxRig rig({-20, -2, 40, 4});
  const float roomX = (30 - 10 * 16.0f / 9) * 0.95f / 2, roomY = (16 - 10) * 0.95f / 2;
  const struct {
    float x, y, slidX, slidY;
  } cases[] = {
      {0, 0, 0, 0},
      {10, 1, -roomX / 2, -roomY / 2},
      {20, 2, -roomX, -roomY},
      {35, 5, -roomX, -roomY},
      {-10, -1, roomX / 2, roomY / 2},
      {-35, -5, roomX, roomY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    const Vector3 at = rig.Slid(c.x, c.y);
    EXPECT_NEAR(at.x, c.slidX, 1e-4);
    EXPECT_NEAR(at.y, c.slidY, 1e-4);
    EXPECT_FLOAT_EQ(at.z, 30);
  }
}

// A level with nothing drawn has no extent to slide across: the picture stays centred.
TEST(SimpleParallax, ALevelOfNoExtentLeavesThePictureCentred) {
  ParallaxRig rig({0, 0, 0, 0});
  const Vector3 at = rig.Slid(12, -3);
  EXPECT_EQ(at.x, 0);
  EXPECT_EQ(at.y, 0);
  EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
}

}  // namespace
}  // namespace fennec
