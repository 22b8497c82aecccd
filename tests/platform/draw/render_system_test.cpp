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
  // The two pictures are of different frames: nothing in them may move between the two.
  // Sparkles do, each in a direction drawn from its system's instance id.
  f.engine().FindIncludingInactive("Crystal/Sparkles")->SetActive(false);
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

TEST(RenderSystem, SkippedFramesLeaveThePictureAndTheNextDrawnFrameIsAsIfAllWereDrawn) {
  // A marker and a comet with a trail cross the view; one fixture draws every frame, the
  // other only the last, as a screenshot of a late frame does.
  const char* scene = R"({"objects": [
      {"name": "MainCamera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#000000"}]},
      {"name": "Marker", "position": [-4, 3, 0],
       "components": [{"type": "SpriteRenderer", "sprite": "X", "size": [1, 1], "color": "#00FF00"}]},
      {"name": "Comet", "position": [-4, 0, 0],
       "components": [{"type": "TrailRenderer", "time": 1, "startWidth": 1, "endWidth": 1}]}]})";
  test::DrawFixture every, last;
  every.Load(scene);
  last.Load(scene);
  auto& draw = *last.engine().system<RenderSystem>();
  for (int i = 1; i <= 24; ++i) {
    draw.SkipDrawing(i < 24);
    for (test::DrawFixture* f : {&every, &last}) {
      f->engine().Find("Comet")->transform().SetPosition({-4 + i / 3.0f, 0, 0});
      f->engine().Find("Marker")->transform().SetPosition({-4 + i / 3.0f, 3, 0});
      f->Run();
    }
    if (i == 12) {
      test::ExpectColor(last.Pixel(10, 20), {0, 1, 0, 1});  // still where it was first drawn
      test::ExpectColor(every.Pixel(10, 20), {0, 0, 0, 1});
    }
  }
  EXPECT_GT(last.Pixel(30, 50).r, 0.5f);  // the trail laid while nothing was drawn
  for (int y = 0; y < 100; y += 3) {
    for (int x = 0; x < 100; x += 3) {
      const Color a = every.Pixel(x, y), b = last.Pixel(x, y);
      ASSERT_NEAR(a.r, b.r, 0.02f) << x << "," << y;
      ASSERT_NEAR(a.g, b.g, 0.02f) << x << "," << y;
      ASSERT_NEAR(a.b, b.b, 0.02f) << x << "," << y;
    }
  }
}

TEST(RenderSystem, InterpolatedBodiesMoveSmoothlyAtEveryDisplayRate) {
  // A 10 pixel marker at 100 pixels a unit, flying right at 1.2 units a second with
  // physics stepping 50 times a second: per frame it must move the same few pixels.
  struct Case {
    int hertz;
    bool interpolation;
  };
  for (const Case c : {Case{60, true}, Case{90, true}, Case{120, true}, Case{120, false}}) {
    SCOPED_TRACE(std::to_string(c.hertz) + (c.interpolation ? " Hz, interpolated" : " Hz, not interpolated"));
    test::DrawFixture f;
    f.Load(R"({"objects": [
        {"name": "MainCamera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 0.5, "backgroundColor": "#000000"}]},
        {"name": "Marker", "position": [-0.4, 0, 0], "components": [
          {"type": "Rigidbody2D", "gravityScale": 0, "velocity": [1.2, 0], "interpolation": )" +
           std::string(c.interpolation ? "true" : "false") + R"(},
          {"type": "SpriteRenderer", "sprite": "X", "size": [0.1, 0.1], "color": "#FF0000"}]}]})");
    const double pace = 120.0 / c.hertz;  // pixels a frame
    int last = -1, stalls = 0, jumps = 0;
    for (int frame = 0; frame < 30; ++frame) {
      f.Run(1, 1.0 / c.hertz);
      int edge = -1;
      for (int x = 0; x < 100 && edge < 0; ++x) {
        if (f.Pixel(x, 50).r > 0.5f) edge = x;
      }
      ASSERT_GE(edge, 0) << frame;
      if (last >= 0 && frame > 3) {
        stalls += edge == last ? 1 : 0;
        jumps += edge - last > pace + 1.5 ? 1 : 0;
      }
      last = edge;
    }
    if (c.interpolation) {
      EXPECT_EQ(stalls, 0);
      EXPECT_EQ(jumps, 0);
    } else {
      EXPECT_GT(stalls, 5);  // the control: drawn at its last step, it stands still between steps
    }
  }
}

}  // namespace
}  // namespace fennec
