#include "platform/draw/world_drawer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "platform/physics/box_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/render/particle_system.h"
#include "support/draw_fixture.h"

namespace fennec {
namespace {

constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// A scene of `objects` seen by a black-backed camera at (x, 0), 10 pixels a unit on a
// 100 pixel high picture at orthographic size 5.
std::string Seen(const std::string& objects, float cameraX = 0, float size = 5) {
  return R"({"objects": [{"name": "MainCamera", "tag": "MainCamera", "position": [)" +
         std::to_string(cameraX) +
         R"(, 0, -10], "components": [{"type": "Camera", "backgroundColor": "#000000", "orthographicSize": )" +
         std::to_string(size) + "}]}" + (objects.empty() ? "" : ", ") + objects + "]}";
}

// Pixels of the picture that are not black.
int DrawnPixels(const test::DrawFixture& f) {
  int n = 0;
  for (int y = 0; y < f.target().surface()->h; ++y) {
    for (int x = 0; x < f.target().surface()->w; ++x) {
      const Color c = f.Pixel(x, y);
      if (c.r + c.g + c.b > 0.05f) ++n;
    }
  }
  return n;
}

TEST(WorldDrawer, ShapesLandWhereTheCameraLooksOnEveryScreenShape) {
  // A red 2 x 2 sprite without a picture at (2, 0): a plain square of its size.
  const std::string square =
      R"({"name": "Box", "position": [2, 0, 0], "components": [{"type": "SpriteRenderer", "sprite": "NoPicture",
          "size": [2, 2], "color": "#FF0000"}]})";
  struct Case {
    int width, height;
    float cameraX, size;
    int redX, backgroundX;  // probed on the middle row
  };
  const Case cases[] = {
      {100, 100, 0, 5, 70, 50},     // 10 px a unit, the origin in the middle
      {200, 100, 0, 5, 120, 135},   // wider: more world across, the same scale
      {50, 100, 0, 5, 40, 30},      // narrower (a phone held upright)
      {100, 100, 2, 5, 50, 38},     // the camera over the square
      {100, 100, 0, 2.5f, 75, 65},  // zoomed in: 20 px a unit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " camera x " +
                 std::to_string(c.cameraX));
    test::DrawFixture f(c.width, c.height);
    f.Load(Seen(square, c.cameraX, c.size));
    test::ExpectColor(f.Pixel(c.redX, c.height / 2), kRed);
    test::ExpectColor(f.Pixel(c.backgroundX, c.height / 2), kBlack);
  }
}

TEST(WorldDrawer, DrawOrderFollowsSortingLayerThenOrderThenDepthThenSceneOrder) {
  // Blue first, then red, both over the middle; which shows on top?
  struct Case {
    const char* blue;  // extra fields of each
    const char* red;
    Color top;
  };
  const Case cases[] = {
      {"", "", kRed},                                                             // scene order
      {"", R"(, "sortingOrder": -1)", kBlue},                                     // order within the layer
      {R"(, "sortingOrder": 50)", R"(, "sortingLayerName": "Forground")", kRed},  // layers beat orders
      {"", R"(, "sortingLayerName": "Background", "sortingOrder": 9)", kBlue},
      {"", R"(, "sortingLayerName": "NoSuchLayer")", kRed},  // unknown names are Default
      {R"(, "sortingLayerName": "Background")", R"(, "sortingLayerName": "NoSuchLayer")", kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("blue{") + c.blue + "} red{" + c.red + "}");
    test::DrawFixture f;
    f.Load(Seen(
        std::string(
            R"({"name": "Blue", "components": [{"type": "Renderer", "size": [4, 4], "material": {"color": "#0000FF"})") +
        c.blue +
        R"(}]}, {"name": "Red", "components": [{"type": "Renderer", "size": [4, 4], "material": {"color": "#FF0000"})" +
        c.red + "}]}"));
    test::ExpectColor(f.Pixel(50, 50), c.top);
  }
  // The same layer and order: the farther object (higher z) lies behind.
  test::DrawFixture f;
  f.Load(Seen(
      R"({"name": "Blue", "components": [{"type": "Renderer", "size": [4, 4], "material": {"color": "#0000FF"}}]},
                 {"name": "Red", "position": [0, 0, 3], "components": [{"type": "Renderer", "size": [4, 4], "material": {"color": "#FF0000"}}]})"));
  test::ExpectColor(f.Pixel(50, 50), kBlue);
}

TEST(WorldDrawer, PicturesTakeTheirColoursTintsAlphaAndMirroring) {
  // A picture magenta on its left half and cyan on its right, drawn 4 units wide.
  test::TempDir content;
  test::WritePng(content.path() / "art" / "Halves.png", 16, 16, [](int x, int) {
    return x < 8 ? Color{1, 0, 1, 1} : Color{0, 1, 1, 1};
  });
  test::WritePng(content.path() / "art" / "Swapped.png", 16, 16, [](int x, int) {
    return x < 8 ? Color{0, 1, 1, 1} : Color{1, 0, 1, 1};
  });
  struct Case {
    const char* name;
    const char* object;  // extra object keys
    const char* fields;  // extra sprite renderer fields
    Color left, right;
  };
  const Case cases[] = {
      {"as it is", "", "", {1, 0, 1, 1}, {0, 1, 1, 1}},
      {"turned about y", R"("rotation": [0, 180, 0],)", "", {0, 1, 1, 1}, {1, 0, 1, 1}},
      {"mirrored by scale", R"("scale": [-1, 1, 1],)", "", {0, 1, 1, 1}, {1, 0, 1, 1}},
      {"tinted", "", R"(, "color": "#00FFFF")", {0, 0, 1, 1}, {0, 1, 1, 1}},
      {"material colour", "", R"(, "material": {"color": [1, 0, 0, 1]})", {1, 0, 0, 1}, {0, 0, 0, 1}},
      {"half transparent", "", R"(, "color": [1, 1, 1, 0.5])", {0.5f, 0, 0.5f, 1}, {0, 0.5f, 0.5f, 1}},
      {"the material's texture in the sprite's place (a hit flash)",
       "",
       R"(, "material": {"mainTexture": "Swapped"})",
       {0, 1, 1, 1},
       {1, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::DrawFixture f(100, 100, content.path());
    f.Load(Seen(std::string(R"({"name": "Halves", )") + c.object +
                R"( "components": [{"type": "SpriteRenderer", "sprite": "Halves", "size": [4, 4])" +
                c.fields + "}]}"));
    test::ExpectColor(f.Pixel(33, 50), c.left, 0.06f);
    test::ExpectColor(f.Pixel(67, 50), c.right, 0.06f);
    test::ExpectColor(f.Pixel(50, 20), kBlack);  // above it
  }
}

TEST(WorldDrawer, TheHerosRigTurnedLeftIsMirroredInTheWorldThePictureAndPhysics) {
  // Laid out as the hero is: the hero turned a quarter about y, its rig a quarter back,
  // so that the turn table's scale of -1 on z mirrors the rig. The body's shape is on
  // the rig; the sword's reach "WeaponTrigger" and the push point "PushCheck" stand in
  // front, with a red and a blue marker drawn on them. An enemy and a stone wait on the
  // left.
  test::TempDir content;
  test::WritePng(content.path() / "art" / "Halves.png", 16, 16, [](int x, int) {
    return x < 8 ? Color{1, 0, 1, 1} : Color{0, 1, 1, 1};
  });
  test::DrawFixture f(100, 100, content.path());
  f.Load(Seen(R"(
    {"name": "Hero", "tag": "Player", "rotation": [0, 90, 0],
     "components": [{"type": "Rigidbody2D", "gravityScale": 0, "constraints": 4}],
     "children": [{"name": "Rig", "rotation": [0, -90, 0],
       "components": [{"type": "CapsuleCollider2D", "size": [0.8, 1.6]}],
       "children": [
         {"name": "PlayerObject", "components": [{"type": "SpriteRenderer", "sprite": "Halves", "size": [2, 2]}]},
         {"name": "WeaponTrigger", "position": [1.5, 0, 0], "components": [
           {"type": "BoxCollider2D", "size": [1, 1], "offset": [0.2, 0.3], "isTrigger": true},
           {"type": "Renderer", "size": [1, 1], "material": {"color": "#FF0000"}}]},
         {"name": "PushCheck", "position": [0.8, -1.5, 0], "components": [
           {"type": "Renderer", "size": [0.4, 0.4], "material": {"color": "#0000FF"}}]}]}]},
    {"name": "Enemy", "position": [-1.6, 0, 0], "components": [{"type": "BoxCollider2D", "size": [0.4, 0.4]}]},
    {"name": "Stone", "position": [-0.8, -1.5, 0], "components": [{"type": "CircleCollider2D", "radius": 0.1}]})"));
  Engine& e = f.engine();
  GameObject& hero = *e.Find("Hero");
  const Transform& weapon = e.Find("WeaponTrigger")->transform();
  const Transform& push = e.Find("PushCheck")->transform();
  auto& reach = *e.Find("WeaponTrigger")->GetComponent<BoxCollider2D>();
  PhysicsWorld& physics = *e.system<PhysicsWorld>();
  const Collider2D* enemy = e.Find("Enemy")->GetComponent<Collider2D>();
  const Collider2D* stone = e.Find("Stone")->GetComponent<Collider2D>();

  struct Case {
    const char* turn;
    Vector3 heroScale;  // TurnRight and TurnLeft of the turn table
    float side;         // +1: in front lies right
    Color leftOfTheHero, rightOfTheHero;
  };
  const Case cases[] = {
      {"TurnRight", {1, 1, 1}, 1, {1, 0, 1, 1}, {0, 1, 1, 1}},
      {"TurnLeft", {1, 1, -1}, -1, {0, 1, 1, 1}, {1, 0, 1, 1}},
      {"TurnRight again", {1, 1, 1}, 1, {1, 0, 1, 1}, {0, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turn);
    hero.transform().SetLocalScale(c.heroScale);
    f.Run();
    // In the world.
    EXPECT_NEAR(weapon.position().x, 1.5f * c.side, 1e-4f);
    EXPECT_NEAR(push.position().x, 0.8f * c.side, 1e-4f);
    EXPECT_NEAR(push.position().y, -1.5f, 1e-4f);
    // In the picture: the markers in front, the fox's picture mirrored.
    const int front = c.side > 0 ? 65 : 35, behind = 100 - front;
    test::ExpectColor(f.Pixel(front, 50), kRed);
    test::ExpectColor(f.Pixel(behind, 50), kBlack);
    test::ExpectColor(f.Pixel(c.side > 0 ? 58 : 42, 65), kBlue);
    test::ExpectColor(f.Pixel(45, 50), c.leftOfTheHero, 0.06f);
    test::ExpectColor(f.Pixel(55, 50), c.rightOfTheHero, 0.06f);
    // In physics: the sword's reach meets the enemy only facing it, the push point finds
    // the stone only facing it, and the body's own shape stays whole.
    std::array<Collider2D*, 4> found{};
    const int n = reach.Overlap({}, found);
    EXPECT_EQ(std::count(found.begin(), found.begin() + n, enemy), c.side < 0 ? 1 : 0);
    EXPECT_EQ(physics.OverlapCircle(push.position().xy(), 0.3f) == stone, c.side < 0);
    EXPECT_NEAR(reach.bounds().center().x, 1.7f * c.side, 1e-4f) << "the offset mirrors with the rig";
    EXPECT_NEAR(reach.bounds().center().y, 0.3f, 1e-4f);
    const Collider2D* body = physics.OverlapPoint({0, 0.7f});
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(&body->gameObject(), e.Find("Rig"));
  }
}

TEST(WorldDrawer, WhatIsSwitchedOffOrHasNoSpriteIsNotDrawn) {
  const char* const cases[] = {
      R"({"name": "Off", "components": [{"type": "SpriteRenderer", "enabled": false, "sprite": "X", "size": [4, 4]}]})",
      R"({"name": "Asleep", "active": false, "components": [{"type": "SpriteRenderer", "sprite": "X", "size": [4, 4]}]})",
      R"({"name": "Parent", "active": false, "children": [{"name": "Child", "components": [
           {"type": "SpriteRenderer", "sprite": "X", "size": [4, 4]}]}]})",
      R"({"name": "Blank", "components": [{"type": "SpriteRenderer", "sprite": "", "size": [4, 4]}]})",
      R"({"name": "Flat", "scale": [0, 1, 1], "components": [{"type": "SpriteRenderer", "sprite": "X", "size": [4, 4]}]})",
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    test::DrawFixture f;
    f.Load(Seen(c));
    EXPECT_EQ(DrawnPixels(f), 0);
  }
}

TEST(WorldDrawer, TheMainCameraIsTheTaggedOneAndWithoutOneTheWorldIsSeenFromTheOrigin) {
  const std::string square =
      R"({"name": "Box", "components": [{"type": "Renderer", "size": [2, 2], "material": {"color": "#FF0000"}}]})";
  test::DrawFixture tagged;
  tagged.Load(R"({"objects": [
      {"name": "Other", "position": [40, 0, -10], "components": [{"type": "Camera", "backgroundColor": "#00FF00"}]},
      {"name": "MainCamera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
      )" + square +
              "]}");
  test::ExpectColor(tagged.Pixel(50, 50), kRed);
  test::ExpectColor(tagged.Pixel(10, 10), kBlack);

  test::DrawFixture none;
  none.Load(R"({"objects": [)" + square + "]}");
  test::ExpectColor(none.Pixel(50, 50), kRed);
  test::ExpectColor(none.Pixel(30, 50), {0.1f, 0.1f, 0.1f, 1});
}

TEST(WorldDrawer, LinesRunFromTheirStartToTheirEndInWorldOrOwnSpace) {
  test::DrawFixture f;
  f.Load(
      Seen(R"({"name": "Beam", "components": [{"type": "LineRenderer", "positions": [[-4, 0, 0], [4, 0, 0]],
                    "startWidth": 1, "endWidth": 0.2, "startColor": "#FF0000", "endColor": "#0000FF"}]},
                 {"name": "Held", "position": [0, 3, 0], "components": [{"type": "LineRenderer", "useWorldSpace": false,
                    "positions": [[-1, 0, 0], [1, 0, 0]], "startWidth": 0.6, "endWidth": 0.6}]})"));
  test::ExpectColor(f.Pixel(11, 50), {0.95f, 0, 0.05f, 1}, 0.08f);  // near the start: red and wide
  test::ExpectColor(f.Pixel(11, 46), {0.95f, 0, 0.05f, 1}, 0.08f);
  test::ExpectColor(f.Pixel(89, 50), {0.05f, 0, 0.95f, 1}, 0.08f);  // near the end: blue and narrow
  test::ExpectColor(f.Pixel(89, 46), kBlack);
  test::ExpectColor(f.Pixel(50, 20), {1, 1, 1, 1});  // (0, 3): the held line moved with its object
  test::ExpectColor(f.Pixel(50, 35), kBlack);
}

TEST(WorldDrawer, TrailsFollowTheirObjectAndFadeAfterTheirTime) {
  test::DrawFixture f;
  f.Load(
      Seen(R"({"name": "Comet", "position": [-4, 0, 0], "components": [{"type": "TrailRenderer", "time": 0.5,
                    "startWidth": 1, "endWidth": 1}]},
                 {"name": "Idle", "position": [-4, 3, 0], "components": [{"type": "TrailRenderer", "emitting": false,
                    "startWidth": 1, "endWidth": 1}]})"));
  Transform& comet = f.engine().Find("Comet")->transform();
  Transform& idle = f.engine().Find("Idle")->transform();
  for (int i = 1; i <= 24; ++i) {  // 4 units in 0.4 s
    comet.SetPosition({-4 + i / 6.0f, 0, 0});
    idle.SetPosition({-4 + i / 6.0f, 3, 0});
    f.Run();
  }
  EXPECT_GT(f.Pixel(25, 50).r, 0.5f);  // x -2.5, passed 0.3 s ago
  EXPECT_GT(f.Pixel(45, 50).r, 0.5f);
  test::ExpectColor(f.Pixel(25, 20), kBlack);  // a trail that does not emit lays nothing
  f.Run(40);                                   // standing still for 0.67 s
  test::ExpectColor(f.Pixel(25, 50), kBlack);
  test::ExpectColor(f.Pixel(45, 50), kBlack);
}

TEST(WorldDrawer, ParticlesFlyOutWhilePlayingAndAreGoneWhenStoppedOrCleared) {
  test::DrawFixture f;
  f.Load(Seen(
      R"({"name": "Sparks", "components": [{"type": "ParticleSystem", "startLifetime": 1, "rateOverTime": 40,
                    "startSpeed": 2, "startSize": 0.4, "startColor": "#FFFFFF"}]})"));
  auto& sparks = *f.engine().Find("Sparks")->GetComponent<ParticleSystem>();
  f.Run(55);
  const int flying = DrawnPixels(f);
  EXPECT_GT(flying, 40);
  // They spread out from the object: some lie beyond half a unit of it.
  int far = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      if (f.Pixel(x, y).r > 0.05f && ((x - 50) * (x - 50) + (y - 50) * (y - 50)) > 100) ++far;
    }
  }
  EXPECT_GT(far, 10);
  sparks.Stop();
  f.Run(30);
  EXPECT_GT(DrawnPixels(f), 0);  // those out there live on
  f.Run(35);
  EXPECT_EQ(DrawnPixels(f), 0);
  sparks.Play();
  f.Run(20);
  EXPECT_GT(DrawnPixels(f), 0);
  sparks.Stop();
  sparks.Clear();
  f.Run();
  EXPECT_EQ(DrawnPixels(f), 0);
}

TEST(WorldDrawer, GlaresAndTextMeshesShowAtTheirObjects) {
  test::DrawFixture f;
  f.Load(Seen(
      R"({"name": "Flare", "position": [-3, 0, 0], "components": [{"type": "LensFlare", "color": "#FFFF00"}]},
                 {"name": "Number", "position": [2, 0, 0], "components": [{"type": "TextMesh", "text": "88", "size": [1, 2],
                    "material": {"color": "#00FF00"}}]})"));
  const Color glare = f.Pixel(20, 50);
  EXPECT_GT(glare.r, 0.5f);
  EXPECT_GT(glare.g, 0.5f);
  EXPECT_LT(glare.b, 0.1f);
  test::ExpectColor(f.Pixel(20, 35), kBlack);  // brightness 1: a glare two units across
  int green = 0, elsewhere = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      const bool lit = f.Pixel(x, y).g > 0.5f && f.Pixel(x, y).r < 0.2f;
      (x >= 55 && x < 85 && y >= 38 && y < 62 ? green : elsewhere) += lit ? 1 : 0;
    }
  }
  EXPECT_GT(green, 30);  // two digits of a line two units high, centred on (2, 0)
  EXPECT_EQ(elsewhere, 0);
}

TEST(WorldDrawer, ATextMeshIsItsOwnColourTimesItsMaterials) {
  // A fade moves the material's alpha; the label keeps its own colour.
  struct Case {
    const char* textColor;
    const char* materialColor;
    Color brightest;  // the fullest pixel of the digits, over black
  };
  const Case cases[] = {
      {"#FF8000", "#FFFFFF", {1, 0.5f, 0, 1}},
      {"#FF8000", "#FFFFFF80", {0.5f, 0.25f, 0, 1}},  // half faded, still orange
      {"#FFFFFF", "#00FF00", {0, 1, 0, 1}},
      {"#FF8000", "#00FFFF", {0, 0.5f, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.textColor) + " x " + c.materialColor);
    test::DrawFixture f;
    f.Load(Seen(
        std::string(R"({"name": "Label", "components": [{"type": "TextMesh", "text": "88", "size": [1, 3],
        "color": ")") +
        c.textColor + R"(", "material": {"color": ")" + c.materialColor + R"("}}]})"));
    Color best{0, 0, 0, 1};
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 100; ++x) {
        const Color p = f.Pixel(x, y);
        if (p.r + p.g + p.b > best.r + best.g + best.b) best = p;
      }
    }
    test::ExpectColor(best, c.brightest, 0.05f);
  }
}

}  // namespace
}  // namespace fennec
