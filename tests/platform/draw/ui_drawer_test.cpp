#include "platform/draw/ui_drawer.h"

#include <gtest/gtest.h>

#include "support/draw_fixture.h"

namespace fennec {
namespace {

constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

// Canvases over a black world, at scale 1 on the 100 x 100 picture.
std::string Interface(const std::string& objects) {
  return R"({"objects": [{"name": "MainCamera", "tag": "MainCamera", "position": [0, 0, -10],
      "components": [{"type": "Camera", "backgroundColor": "#000000"}]}, )" +
         objects + "]}";
}

std::string Canvas(const std::string& name, const std::string& fields, const std::string& children) {
  return R"({"name": ")" + name +
         R"(", "components": [{"type": "Canvas", "referenceResolution": [100, 100])" + fields +
         R"(}], "children": [)" + children + "]}";
}

// A widget object: a rectangle (its RectTransform fields) with `components` after it.
std::string Widget(const std::string& name, const std::string& rect, const std::string& components,
                   const std::string& extra = "") {
  return R"({"name": ")" + name + R"(", )" + extra + R"("components": [{"type": "RectTransform", )" + rect +
         "}, " + components + "]}";
}

const char* const kFull = R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])";

TEST(UiDrawer, ImagesFillTheirRectangleFromTheLeftByTheirFillAmount) {
  struct Case {
    float fill;
    int lastLit;  // the last lit column on the middle row, -1 none
  };
  for (const Case c : {Case{1, 99}, Case{0.25f, 24}, Case{0.6f, 59}, Case{0, -1}, Case{1.5f, 99}}) {
    SCOPED_TRACE(c.fill);
    test::DrawFixture f;
    f.Load(Interface(
        Canvas("UI", "",
               Widget("Bar", kFull, R"({"type": "Image", "fillAmount": )" + std::to_string(c.fill) + "}"))));
    int last = -1;
    for (int x = 0; x < 100; ++x) {
      if (f.Pixel(x, 50).r > 0.5f) last = x;
    }
    EXPECT_EQ(last, c.lastLit);
  }
}

TEST(UiDrawer, CanvasGroupsMultiplyTheAlphaOfEverythingUnderThem) {
  struct Case {
    const char* groups;  // components of the outer object
    const char* inner;   // of the inner one
    float grey;
  };
  const Case cases[] = {
      {R"({"type": "CanvasGroup", "alpha": 0.5})", R"({"type": "Image"})", 0.5f},
      {R"({"type": "CanvasGroup", "alpha": 0.5})",
       R"({"type": "CanvasGroup", "alpha": 0.5}, {"type": "Image"})", 0.25f},
      {R"({"type": "CanvasGroup", "alpha": 0})", R"({"type": "Image"})", 0},
      {R"({"type": "CanvasGroup", "alpha": 0, "enabled": false})", R"({"type": "Image"})", 1},
      {R"({"type": "CanvasGroup", "alpha": 0.5})", R"({"type": "Image", "color": [1, 1, 1, 0.5]})", 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.groups) + " / " + c.inner);
    test::DrawFixture f;
    f.Load(Interface(Canvas(
        "UI", "",
        Widget("Group", kFull, c.groups, R"("children": [)" + Widget("Inner", kFull, c.inner) + "], "))));
    test::ExpectColor(f.Pixel(50, 50), {c.grey, c.grey, c.grey, 1});
  }
}

TEST(UiDrawer, RootCanvasesStackBySortingOrderOverTheWorld) {
  // A red world behind a canvas of order 5 (blue, in the middle) that comes first in the
  // scene and one of order 0 (green, everywhere) after it.
  const std::string world =
      R"({"name": "Wall", "components": [{"type": "Renderer", "size": [20, 20], "material": {"color": "#FF0000"}}]}, )";
  const std::string top =
      Canvas("Top", R"(, "sortingOrder": 5)",
             Widget("Blue", R"("sizeDelta": [40, 40])", R"({"type": "Image", "color": "#0000FF"})"));
  const std::string under =
      Canvas("Under", "",
             Widget("Green", R"("anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0])",
                    R"({"type": "Image", "color": "#00FF00"})"));
  test::DrawFixture f;
  f.Load(Interface(world + top + ", " + under));
  test::ExpectColor(f.Pixel(50, 50), {0, 0, 1, 1});  // order 5 over order 0
  test::ExpectColor(f.Pixel(50, 90), {0, 1, 0, 1});  // the lower half: the green canvas over the world
  test::ExpectColor(f.Pixel(50, 10), {1, 0, 0, 1});  // the world where no canvas draws

  // The same order: later in the scene lies on top; a canvas switched off shows nothing.
  test::DrawFixture same;
  same.Load(
      Interface(Canvas("A", "", Widget("Blue", kFull, R"({"type": "Image", "color": "#0000FF"})")) + ", " +
                Canvas("B", "", Widget("White", R"("sizeDelta": [40, 40])", R"({"type": "Image"})")) + ", " +
                Canvas("Off", R"(, "enabled": false)",
                       Widget("Red", kFull, R"({"type": "Image", "color": "#FF0000"})"))));
  test::ExpectColor(same.Pixel(50, 50), kWhite);
  test::ExpectColor(same.Pixel(10, 10), {0, 0, 1, 1});
}

TEST(UiDrawer, HiddenWidgetsAreNotDrawn) {
  const std::string cases[] = {
      Widget("Asleep", kFull, R"({"type": "Image"})", R"("active": false, )"),
      Widget("Off", kFull, R"({"type": "Image", "enabled": false})"),
      Widget("Flat", kFull, R"({"type": "Image"})", R"("scale": [1, 0, 1], )"),
      Widget("Inner", kFull, R"({"type": "Canvas", "enabled": false})",
             R"("children": [)" + Widget("Child", kFull, R"({"type": "Image"})") + "], "),
  };
  for (const std::string& c : cases) {
    SCOPED_TRACE(c);
    test::DrawFixture f;
    f.Load(Interface(Canvas("UI", "", c)));
    test::ExpectColor(f.Pixel(50, 50), kBlack);
  }
}

TEST(UiDrawer, TheCanvasScaleAndSpritesShapeWhatIsDrawn) {
  // On 200 x 200 a 100 x 100 canvas is at scale 2: a 20 unit square is 40 pixels.
  test::TempDir content;
  test::WritePng(content.path() / "art" / "TopBottom.png", 16, 16, [](int, int y) {
    return y < 8 ? Color{1, 1, 0, 1} : Color{0, 1, 1, 1};
  });
  test::DrawFixture f(200, 200, content.path());
  f.Load(Interface(
      Canvas("UI", "",
             Widget("Square", R"("sizeDelta": [20, 20])", R"({"type": "Image", "sprite": "TopBottom"})"))));
  test::ExpectColor(f.Pixel(100, 84), {1, 1, 0, 1}, 0.08f);  // the picture's top row on top
  test::ExpectColor(f.Pixel(100, 116), {0, 1, 1, 1}, 0.08f);
  test::ExpectColor(f.Pixel(100, 75), kBlack);
  test::ExpectColor(f.Pixel(125, 100), kBlack);
}

TEST(UiDrawer, TextIsDrawnInsideItsRectangleInItsColour) {
  test::DrawFixture f(200, 100);
  f.Load(Interface(
      Canvas("UI", R"(, "referenceResolution": [200, 100])",
             Widget("Label", R"("sizeDelta": [120, 40])",
                    R"({"type": "Text", "text": "Fox Лис ﻻ", "fontSize": 20, "color": "#FFFF00"})"))));
  int inside = 0, outside = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      const Color c = f.Pixel(x, y);
      const bool lit = c.r > 0.5f && c.g > 0.5f && c.b < 0.3f;
      (x >= 40 && x < 160 && y >= 30 && y < 70 ? inside : outside) += lit ? 1 : 0;
    }
  }
  EXPECT_GT(inside, 100);
  EXPECT_EQ(outside, 0);
}

// An enemy at (2, 0) with a world-space health bar a unit above it: 200 x 40 canvas
// units under a scale of 0.01, so 2 x 0.4 world units, filled half from the left in red.
// `enemy` and `canvas` are extra fields of the two objects.
std::string EnemyWithBar(const std::string& enemy, const std::string& canvas, const std::string& more = "") {
  return R"({"name": "Enemy", "position": [2, 0, 0], )" + enemy + R"("children": [
      {"name": "Bar", "position": [0, 1, 0], "scale": [0.01, 0.01, 1], )" +
         canvas + R"("components": [{"type": "Canvas", "renderMode": "WorldSpace"},
          {"type": "RectTransform", "sizeDelta": [200, 40]}], "children": [)" +
         Widget("Fill", kFull, R"({"type": "Image", "color": "#FF0000", "fillAmount": 0.5})") + more + "]}]}";
}

TEST(UiDrawer, AWorldSpaceCanvasIsPlacedScaledAndTurnedByItsTransform) {
  // 10 pixels a unit, the origin in the middle of the picture, y down.
  struct Case {
    const char* name;
    std::string scene;
    std::vector<std::pair<int, int>> red, black;  // pixels
  };
  const Case cases[] = {
      {"a bar above the enemy, filled from its left",
       EnemyWithBar("", ""),
       {{62, 39}, {67, 39}},
       {{73, 39}, {56, 39}, {65, 45}, {50, 50}}},
      {"scaled with its enemy",
       EnemyWithBar(R"("scale": [2, 2, 1], )", ""),
       {{60, 29}, {66, 29}},
       {{74, 29}, {65, 38}}},
      {"turned a quarter: it fills upwards",
       EnemyWithBar("", R"("rotation": [0, 0, 90], )"),
       {{69, 41}, {69, 45}},
       {{69, 36}, {65, 43}, {74, 43}}},
      {"mirrored with its enemy: it fills from the right",
       EnemyWithBar(R"("scale": [-1, 1, 1], )", ""),
       {{72, 39}, {77, 39}},
       {{67, 39}, {62, 39}}},
      {"switched off", EnemyWithBar("", R"("active": false, )"), {}, {{62, 39}}},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::DrawFixture f;
    f.Load(Interface(c.scene));
    for (auto [x, y] : c.red) test::ExpectColor(f.Pixel(x, y), {1, 0, 0, 1});
    for (auto [x, y] : c.black) test::ExpectColor(f.Pixel(x, y), kBlack);
  }
}

TEST(UiDrawer, AWorldSpaceCanvasSortsAmongTheRenderers) {
  // A blue sprite over the same place as the bar's filled half.
  const std::string sprite =
      R"(, {"name": "Shield", "position": [1.5, 1, 0], "components": [{"type": "Renderer", "size": [0.4, 0.4],
          "sortingOrder": 1, "material": {"color": "#0000FF"}}]})";
  struct Case {
    std::string canvasFields;
    Color seen;
  };
  const Case cases[] = {
      {"", {0, 0, 1, 1}},                                    // order 0 behind order 1
      {R"("sortingOrder": 2)", {1, 0, 0, 1}},                // in front
      {R"("sortingLayerName": "Forground")", {1, 0, 0, 1}},  // a later layer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.canvasFields);
    std::string scene = EnemyWithBar("", "") + sprite;
    if (!c.canvasFields.empty()) {
      const std::string from = R"({"type": "Canvas", "renderMode": "WorldSpace")";
      scene.replace(scene.find(from), from.size(), from + ", " + c.canvasFields);
    }
    test::DrawFixture f;
    f.Load(Interface(scene));
    test::ExpectColor(f.Pixel(65, 39), c.seen);
  }
}

TEST(UiDrawer, AFloatingLabelOnAWorldCanvasShowsAtItsPlace) {
  test::DrawFixture f;
  f.Load(Interface(EnemyWithBar(
      "", "",
      ", " +
          Widget("Label", kFull, R"({"type": "Text", "text": "88", "fontSize": 100, "color": "#00FF00"})"))));
  int inside = 0, outside = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      const Color p = f.Pixel(x, y);
      if (p.g > 0.5f && p.r < 0.3f) (x >= 55 && x < 85 && y >= 30 && y < 50 ? inside : outside) += 1;
    }
  }
  EXPECT_GT(inside, 10);  // 100 units under a scale of 0.01: a line 10 pixels high, centred at (2, 1)
  EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace fennec
