#include "camera/image_shadow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "platform/render/sprite_renderer.h"
#include "support/test_engine.h"
#include "support/ui_probe.h"

namespace fennec {
namespace {

// An object with a shadow child at (x, y) over `ground` (scene objects, JSON); `extra`
// adds to the object's own components.
struct ShadowScene {
  ShadowScene(const std::string& ground, float x, float y, const std::string& extra = "") {
    const std::string scene = R"({ "objects": [ )" + ground + R"(,
      { "name": "Owl", "position": [)" +
                              std::to_string(x) + ", " + std::to_string(y) +
                              R"(, 0],
        "components": [ { "type": "ImageShadow", "whatIsGround": ["Ground"] } )" +
                              extra + R"( ],
        "children": [ { "name": "Shadow", "position": [0, -0.3, 0],
                        "components": [ { "type": "SpriteRenderer", "sprite": "Shadow" } ] } ] } ] })";
    for (const auto& p : test::LoadSceneText(*engine, scene)) ADD_FAILURE() << p.where << ": " << p.message;
    engine.Run(1);
  }
  SpriteRenderer& shadow() { return *engine->Find("Owl/Shadow")->GetComponent<SpriteRenderer>(); }
  float alpha() { return shadow().color.a; }
  float below() { return -shadow().transform().localPosition().y; }
  float scale() { return shadow().transform().localScale().x; }

  test::TestEngine engine;
};

// Flat ground on the layer "Ground", its top at y 0, from x -10 to 10.
const std::string kFlat = R"({ "name": "Floor", "layer": "Ground", "position": [0, -1, 0],
    "components": [ { "type": "BoxCollider2D", "size": [20, 2] } ] })";

// Ground rising to the right at `degrees`, through the origin.
std::string Slope(float degrees) {
  const float rise = 10 * std::tan(degrees * std::numbers::pi_v<float> / 180);
  return R"({ "name": "Slope", "layer": "Ground",
    "components": [ { "type": "PolygonCollider2D", "points": [[-10, )" +
         std::to_string(-rise) + "], [10, " + std::to_string(rise) + "], [10, -30], [-10, -30]] } ] }";
}

// The shadow lies on the ground below, fainter with height, and is gone beyond 4 m. The
// slope rays start half a metre higher, so from 3.5 m up they find no ground and the
// shadow has no size.
TEST(ImageShadow, TheShadowFadesWithHeightOverTheGround) {
  const struct {
    float height, alpha, scale;
  } cases[] = {{0.5f, 0.875f, 1}, {1, 0.75f, 1}, {3, 0.25f, 1}, {3.4f, 0.15f, 1}, {3.9f, 0.025f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    ShadowScene s(kFlat, 0, c.height);
    EXPECT_NEAR(s.alpha(), c.alpha, 1e-4);
    EXPECT_NEAR(s.below(), c.height, 1e-4);
    EXPECT_FLOAT_EQ(s.scale(), c.scale);
  }
  ShadowScene high(kFlat, 0, 4.5f);
  EXPECT_EQ(high.alpha(), 0);
  EXPECT_FLOAT_EQ(high.below(), 0.3f) << "a shadow that finds no ground stays where it was";
  EXPECT_EQ(high.scale(), 0);
}

// The object's own shapes (even on a ground layer) and triggers are not ground.
TEST(ImageShadow, ItsOwnShapesAndTriggersAreNotGround) {
  const std::string crate = R"(, { "type": "Rigidbody2D", "bodyType": "Kinematic" },
                               { "type": "BoxCollider2D", "size": [1.4, 1.4] } )";
  const std::string mist = R"(, { "name": "Mist", "layer": "Ground", "position": [0, 1, 0],
    "components": [ { "type": "BoxCollider2D", "size": [20, 0.5], "isTrigger": true } ] })";
  ShadowScene s(kFlat + mist, 0, 2, crate);
  s.engine->Find("Owl")->SetLayer(9);  // "Ground"
  s.engine.Run(1);
  EXPECT_NEAR(s.below(), 2, 1e-4);
  EXPECT_NEAR(s.alpha(), 0.5f, 1e-4);
  EXPECT_FLOAT_EQ(s.scale(), 1);
}

// The slope, measured 1 m across, shrinks the shadow: to nothing at 45° and beyond.
TEST(ImageShadow, TheShadowShrinksWithTheSlope) {
  const struct {
    float degrees, scale;
  } cases[] = {{0, 1}, {26.565f, 1 - 26.565f / 45}, {45, 0}, {60, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    ShadowScene s(Slope(c.degrees), 0, 2);
    EXPECT_NEAR(s.scale(), c.scale, 1e-3);
    EXPECT_NEAR(s.below(), 2, 1e-3);
    EXPECT_EQ(s.shadow().transform().localScale().y, s.scale());
  }
}

// At a ledge one side ray finds nothing: no slope can be measured, and no shadow shows.
TEST(ImageShadow, AtALedgeTheShadowVanishes) {
  const std::string ledge = R"({ "name": "Ledge", "layer": "Ground", "position": [-5, -1, 0],
    "components": [ { "type": "BoxCollider2D", "size": [10, 2] } ] })";
  ShadowScene s(ledge, -0.2f, 1);
  EXPECT_NEAR(s.alpha(), 0.75f, 1e-4);
  EXPECT_EQ(s.scale(), 0);
}

}  // namespace
}  // namespace fennec
