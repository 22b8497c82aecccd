#include "platform/render/renderer.h"

#include <gtest/gtest.h>

#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "support/expect_rect.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

using test::ExpectRect;

TEST(Renderer, BoundsFollowTheObjectsPositionScaleAndTurn) {
  test::TestEngine engine;
  GameObject& parent = engine->CreateObject("Pad");
  parent.transform().SetLocalPosition({10, 0, 0});
  parent.transform().SetLocalScale({2, 1, 1});
  GameObject& o = engine->CreateObject("Sprite", &parent);
  o.transform().SetLocalPosition({1, 3, 0});
  auto& s = o.AddComponent<SpriteRenderer>();
  s.size = {2, 1};
  // At (12, 3), 4 wide (scaled by the parent) and 1 high.
  ExpectRect(s.bounds(), {10, 2.5f, 4, 1});
  // A quarter turn stands it up inside the parent, whose scale then doubles what now
  // lies across: 1 x 2 turned, 2 x 2 in the world. A mirror (negative scale) does not
  // turn it inside out.
  o.transform().SetLocalEulerAngles({0, 0, 90});
  ExpectRect(s.bounds(), {11, 2, 2, 2});
  o.transform().SetLocalEulerAngles({0, 0, 0});
  o.transform().SetLocalScale({-1, 1, -1});
  ExpectRect(s.bounds(), {10, 2.5f, 4, 1});
}

TEST(Renderer, LineBoundsEncloseItsPointsInWorldOrOwnSpace) {
  test::TestEngine engine;
  GameObject& o = engine->CreateObject("Laser");
  o.transform().SetLocalPosition({5, 5, 0});
  auto& line = o.AddComponent<LineRenderer>();
  line.SetPositionCount(3);
  line.SetPosition(0, {0, 0, 0});
  line.SetPosition(1, {4, -1, 0});
  line.SetPosition(2, {2, 3, 0});
  line.SetPosition(3, {100, 100, 0});  // out of range: ignored
  EXPECT_EQ(line.positionCount(), 3);
  EXPECT_EQ(line.GetPosition(7), Vector3{});
  ExpectRect(line.bounds(), {0, -1, 4, 4});
  line.useWorldSpace = false;
  ExpectRect(line.bounds(), {5, 4, 4, 4});
  line.SetPositionCount(0);
  ExpectRect(line.bounds(), {5, 5, 0, 0});
}

TEST(Material, ColoursByPropertyNameAndNamedNumbers) {
  Material m;
  m.SetColor("_EmissionColor", {0, 0.7254902f, 1, 0});
  m.SetColor("_Color", {1, 1, 1, 0.5f});
  m.SetColor("_Unknown", {1, 0, 0, 1});
  EXPECT_EQ(m.emissionColor, (Color{0, 0.7254902f, 1, 0}));
  EXPECT_EQ(m.GetColor("_EmissionColor"), m.emissionColor);
  EXPECT_EQ(m.color.a, 0.5f);
  EXPECT_EQ(m.GetColor("_Unknown"), Color::Black());
  EXPECT_EQ(m.GetFloat("_Shininess"), 0);
  m.SetFloat("_Shininess", 0.3f);
  m.SetFloat("_Shininess", 0.8f);
  EXPECT_EQ(m.GetFloat("_Shininess"), 0.8f);
  EXPECT_EQ(m.floats.size(), 1u);
}

}  // namespace
}  // namespace fennec
