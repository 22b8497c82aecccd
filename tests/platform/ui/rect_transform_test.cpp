/*
 * Checks how anchors, pivot, size, scale and local position become a rectangle in canvas units,
 * and how the canvas turns those units into screen pixels or world points. Rectangles are given as
 * x, y, width and height, with the origin at the lower left and y upwards. The tests set fields
 * and read the result at once, with no frame in between, so placement has to follow the present
 * values. Widgets with no canvas above them get an empty rectangle and zero corners.
 */
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "support/expect_rect.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

void ExpectRect(const Rect& got, const Rect& want) { test::ExpectRect(got, want, 1e-3f); }

TEST(RectTransform, RectangleInsideARootCanvasOf1280x720) {
  struct Case {
    const char* name;
    std::function<void(RectTransform&, Transform&)> set;
    Rect rect;
  };
  // By default both anchors and the pivot are at the centre, so 100 x 100 starts at 640 - 50 and
  // 360 - 50.
  const Case cases[] = {
      {"defaults: 100 x 100 at the centre", [](auto&, auto&) {}, {590, 310, 100, 100}},
      {"pinned to the lower left by its lower left corner",
       [](RectTransform& r, Transform&) {
         r.anchorMin = r.anchorMax = r.pivot = {0, 0};
         r.anchoredPosition = {10, 20};
         r.sizeDelta = {50, 60};
       },
       {10, 20, 50, 60}},
      {"pinned to the upper right by its upper right corner",
       [](RectTransform& r, Transform&) {
         // The widget's upper right corner sits on the canvas's, so it starts at 1280 - 100 and
         // 720 - 50.
         r.anchorMin = r.anchorMax = r.pivot = {1, 1};
         r.sizeDelta = {100, 50};
       },
       {1180, 670, 100, 50}},
      {"stretched with margins",
       [](RectTransform& r, Transform&) {
         r.anchorMin = {0, 0};
         r.anchorMax = {1, 1};
         // With the anchors apart, sizeDelta is added to the span between them: 1280 - 40 and 720
         // - 20. The centred pivot splits this into margins of 20 and 10 on each side.
         r.sizeDelta = {-40, -20};
       },
       {20, 10, 1240, 700}},
      {"stretched across the bottom half",
       [](RectTransform& r, Transform&) {
         r.anchorMin = {0, 0};
         r.anchorMax = {1, 0.5f};
         r.sizeDelta = {0, 0};
         r.pivot = {0.5f, 0};
       },
       {0, 0, 1280, 360}},
      {"half scale about a centred pivot",
       [](RectTransform&, Transform& t) {
         // The centre stays at (640, 360) and the size halves to 50, so the corner lies 25 units
         // away from it.
         t.SetLocalScale({0.5f, 0.5f, 1});
       },
       {615, 335, 50, 50}},
      {"half scale about the lower left pivot",
       [](RectTransform& r, Transform& t) {
         // The pivot corner itself sits on the anchor at (640, 360) and stays there while the
         // widget shrinks towards it.
         r.pivot = {0, 0};
         t.SetLocalScale({0.5f, 0.5f, 1});
       },
       {640, 360, 50, 50}},
      {"mirrored stays the right way round",
       [](RectTransform&, Transform& t) {
         // Mirroring swaps the left and right edges; the rectangle must still have its lower x
         // first and a positive width.
         t.SetLocalScale({-1, 1, 1});
       },
       {590, 310, 100, 100}},
      {"the local position slides it",
       [](RectTransform&, Transform& t) {
         // Added to the anchored place: 590 - 700 and 310 + 5. The rectangle may leave the canvas
         // and is not clipped.
         t.SetLocalPosition({-700, 5, 0});
       },
       {-110, 315, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestEngine engine;
    GameObject& canvas = engine->CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& o = engine->CreateObject("Widget", &canvas);
    auto& r = o.AddComponent<RectTransform>();
    c.set(r, o.transform());
    ExpectRect(r.canvasRect(), c.rect);
  }
}

TEST(RectTransform, ChildrenFollowTheirParentsScaleAndObjectsWithoutOneFillTheirParent) {
  test::TestEngine engine;
  GameObject& canvas = engine->CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& panel = engine->CreateObject("Panel", &canvas);
  auto& p = panel.AddComponent<RectTransform>();
  p.anchorMin = p.anchorMax = p.pivot = {0, 0};
  p.anchoredPosition = {100, 100};
  p.sizeDelta = {200, 200};
  // Scales about the lower left pivot, so the corner stays at (100, 100) and 200 units become 400.
  panel.transform().SetLocalScale({2, 2, 1});
  ExpectRect(p.canvasRect(), {100, 100, 400, 400});

  GameObject& group = engine->CreateObject("Group", &panel);  // no RectTransform: fills the panel
  GameObject& child = engine->CreateObject("Child", &group);
  auto& c = child.AddComponent<RectTransform>();
  // In the panel's own units the child's corner is at 100 - 50 + 10 = 60 across and 50 up. The
  // panel's scale doubles these and the size, and its corner adds 100, which gives (220, 200) and
  // 200 x 200.
  c.anchoredPosition = {10, 0};  // 100 x 100 at the panel's centre, 10 units right
  ExpectRect(c.canvasRect(), {100 + 2 * 60, 100 + 2 * 50, 200, 200});

  // Outside any canvas there is no rectangle.
  GameObject& loose = engine->CreateObject("Loose");
  EXPECT_FALSE(RectTransform::PlacementOf(loose).has_value());
  ExpectRect(loose.AddComponent<RectTransform>().canvasRect(), {0, 0, 0, 0});
}

TEST(Canvas, ScaleFactorFollowsTheScreenFromTheReferenceSize) {
  struct Case {
    int w, h;
    // match weighs the width ratio at 0 against the height ratio at 1, both taken from 1280 x 720.
    // At 0.5 the two combine as a geometric mean: for 2560 x 720, the root of 2 * 1 is 1.41421.
    float match, scale;
  };
  const Case cases[] = {
      {1280, 720, 0.5f, 1}, {2560, 1440, 0.5f, 2},       {640, 360, 0, 0.5f}, {2560, 720, 0, 2},
      {2560, 720, 1, 1},    {2560, 720, 0.5f, 1.41421f}, {0, 720, 0.5f, 1},  // a screen with no size keeps
                                                                             // scale 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
    Screen screen;
    screen.width = c.w;
    screen.height = c.h;
    test::TestEngine engine;
    auto& canvas = engine->CreateObject("Canvas").AddComponent<Canvas>();
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.scaleFactor(screen), c.scale, 1e-4);
    // The root canvas measured in units times its scale must fill the screen again, for instance
    // about 1810.2 * 1.41421 = 2560. A screen without width has no such size to compare.
    if (c.w > 0) {
      const Rect r = canvas.RootPlacement(screen).canvasRect();
      EXPECT_NEAR(r.width * c.scale, static_cast<float>(c.w), 1e-2);
      EXPECT_NEAR(r.height * c.scale, static_cast<float>(c.h), 1e-2);
    }
  }
}

// The corners come in the order lower left, upper left, upper right, lower right.
void ExpectCorners(const RectTransform& r, const std::array<Vector3, 4>& want) {
  std::array<Vector3, 4> got;
  r.GetWorldCorners(got);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[i].x, want[i].x, 1e-3f);
    EXPECT_NEAR(got[i].y, want[i].y, 1e-3f);
    EXPECT_NEAR(got[i].z, want[i].z, 1e-3f);
  }
}

TEST(RectTransform, WorldCornersOfAnOverlayAreScreenPointsACameraTurnsIntoTheWorld) {
  // A crystal counter pinned 20 units in from the upper right of a 1280 x 720 canvas, on a
  // 1920 x 1080 screen: 1.5 pixels a unit.
  test::TestEngine engine;
  engine->screen().width = 1920;
  engine->screen().height = 1080;
  GameObject& ui = engine->CreateObject("UI");
  ui.AddComponent<Canvas>();
  GameObject& counter = engine->CreateObject("MpTextCount", &ui);
  auto& r = counter.AddComponent<RectTransform>();
  r.anchorMin = r.anchorMax = r.pivot = {1, 1};
  r.anchoredPosition = {-20, -20};
  // In units the upper right corner is (1260, 700) and the lower left (1160, 660); at 1.5 pixels a
  // unit these are (1890, 1050) and (1740, 990).
  r.sizeDelta = {100, 40};
  ExpectCorners(
      r, {Vector3{1740, 990, 0}, Vector3{1740, 1050, 0}, Vector3{1890, 1050, 0}, Vector3{1890, 990, 0}});

  // A pickup flies to the world point under the counter's centre.
  GameObject& eye = engine->CreateObject("MainCamera");
  eye.SetTag("MainCamera");
  eye.transform().SetPosition({10, 2, -10});
  Camera& camera = eye.AddComponent<Camera>();
  // (1815, 1020) is the middle of the corners above. The third value is the distance from the
  // camera: from z -10, a depth of 10 lands on z 0.
  const Vector3 target = camera.ScreenToWorldPoint({1815, 1020, 10});
  const Rect view = camera.viewRect();
  EXPECT_NEAR(target.x, view.x + view.width * 1815 / 1920, 1e-3f);
  EXPECT_NEAR(target.y, view.y + view.height * 1020 / 1080, 1e-3f);
  EXPECT_NEAR(target.z, 0, 1e-5f);
  // The way back must give the same pixels, so the two conversions are inverses of each other.
  const Vector3 back = camera.WorldToScreenPoint(target);
  EXPECT_NEAR(back.x, 1815, 1e-2f);
  EXPECT_NEAR(back.y, 1020, 1e-2f);
}

TEST(RectTransform, WorldCornersUnderAWorldCanvasAreWorldPoints) {
  test::TestEngine engine;
  GameObject& bar = engine->CreateObject("Bar");
  bar.transform().SetPosition({3, 2, -1});
  bar.transform().SetLocalScale({0.01f, 0.01f, 1});
  bar.AddComponent<Canvas>().renderMode = CanvasRenderMode::WorldSpace;
  auto& r = bar.AddComponent<RectTransform>();
  // At a scale of 0.01 this is 1 x 0.2 in the world. The pivot at the middle of the lower edge
  // sits on the bar's position, so x runs from 2.5 to 3.5 and y from 2 to 2.2.
  r.sizeDelta = {100, 20};
  r.pivot = {0.5f, 0};
  ExpectCorners(
      r, {Vector3{2.5f, 2, -1}, Vector3{2.5f, 2.2f, -1}, Vector3{3.5f, 2.2f, -1}, Vector3{3.5f, 2, -1}});
  // A widget over its right half.
  GameObject& fill = engine->CreateObject("Fill", &bar);
  auto& f = fill.AddComponent<RectTransform>();
  // Anchored from the middle to the right edge over the full height, so x runs from 3 to 3.5.
  f.anchorMin = {0.5f, 0};
  f.anchorMax = {1, 1};
  f.sizeDelta = {0, 0};
  ExpectCorners(f, {Vector3{3, 2, -1}, Vector3{3, 2.2f, -1}, Vector3{3.5f, 2.2f, -1}, Vector3{3.5f, 2, -1}});
  // Without a canvas above, there is nowhere to put it.
  GameObject& loose = engine->CreateObject("Loose");
  // The empty braces stand for four corners at zero.
  ExpectCorners(loose.AddComponent<RectTransform>(), {});
}

}  // namespace
}  // namespace fennec
