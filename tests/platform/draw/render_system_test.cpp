#include "platform/draw/render_system.h"

#include <gtest/gtest.h>

#include "platform/render/trail_renderer.h"
#include "platform/scene/scene.h"
#include "support/allocation_counter.h"
#include "support/draw_fixture.h"

namespace fennec {
namespace {

// The lab scene with a trail circling its crystal, so every kind of drawing is in it.
void LoadLab(Engine& engine) {
  ASSERT_TRUE(engine.scenes().LoadSceneNow("RenderLab"));
  GameObject& comet = engine.CreateObject("Comet");
  comet.AddComponent<TrailRenderer>().time = 0.5f;
}

void Circle(Engine& engine, int frame) {
  const float a = static_cast<float>(frame) * 0.1f;
  engine.Find("Comet")->transform().SetPosition({3 * std::cos(a), 1 + std::sin(a), 0});
}

TEST(RenderSystem, SteadyFramesAllocateNothing) {
  test::DrawFixture f(320, 180);
  LoadLab(f.engine());
  for (int i = 0; i < 60; ++i) {  // everything seen once: pictures, glyphs, trail points
    Circle(f.engine(), i);
    f.Run();
  }
  test::AllocationCounter count;
  for (int i = 60; i < 120; ++i) {
    Circle(f.engine(), i);
    f.Run();
  }
  EXPECT_EQ(count.allocations(), 0u);
}

TEST(RenderSystem, AnotherTargetGetsItsOwnPicturesAndGlyphs) {
  test::DrawFixture f(320, 180);
  LoadLab(f.engine());
  f.Run();
  OffscreenTarget other(320, 180);
  ASSERT_TRUE(other.ok());
  auto& draw = *f.engine().system<RenderSystem>();
  draw.SetTarget(other.renderer());
  f.Run();
  draw.SetTarget(nullptr);
  f.Run();  // no target: nothing drawn, nothing breaks
  const Color ground = other.PixelAt(160, 176);
  EXPECT_TRUE(ground.r > ground.g && ground.g > ground.b) << "brown earth at the bottom";
  for (int y = 0; y < 180; y += 7) {
    for (int x = 0; x < 320; x += 7) {
      const Color a = f.Pixel(x, y), b = other.PixelAt(x, y);
      ASSERT_NEAR(a.r, b.r, 0.02f) << x << "," << y;
      ASSERT_NEAR(a.g, b.g, 0.02f) << x << "," << y;
      ASSERT_NEAR(a.b, b.b, 0.02f) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace fennec
