#include "camera/camera_grows.h"

#include <gtest/gtest.h>

#include <string>

#include "hero/hero_level.h"
#include "platform/render/camera.h"

namespace fennec {
namespace {

using test::HeroLevel;

constexpr float k3_2 = 1.1666f;  // the 16:9 test screen's factor
constexpr float kNormal = 5;     // the test level camera's size before the factor

// A zone as level data: a trigger box `width` wide around x, 10 high above the ground.
std::string Zone(const std::string& name, float x, float width, float size, float height) {
  return R"({ "name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 4, 0],
      "components": [ { "type": "BoxCollider2D", "size": [)" +
         std::to_string(width) + R"(, 10], "isTrigger": true },
                      { "type": "CameraGrows", "orthographicSize": )" +
         std::to_string(size) + R"(, "CamObjectY": )" + std::to_string(height) + " } ] }";
}

struct ZoneLevel : HeroLevel {
  using HeroLevel::HeroLevel;
  float size() { return Find("MainCamera").GetComponent<Camera>()->orthographicSize; }
  float pointY() { return Find("Hero/Rig/ObjectForCamera").transform().localPosition().y; }
  void Teleport(float x) { hero().transform().SetPosition({x, 0.605f, 0}); }
};

// A zone's size is in the framing before the screen factor, like the camera's: on a 16:9
// screen a zone of 6 zooms to 6 × 1.1666, on a 4:3 one to 6 × 1.3333, over one second in
// a straight line, and leaving it goes back the same way.
TEST(CameraGrows, AZoneZoomsByTheScreenFactorOverASecondAndBack) {
  struct Case {
    int width, height;
    float factor;
  };
  for (const Case c : {Case{1280, 720, 1.1666f}, Case{1024, 768, 1.3333f}}) {
    SCOPED_TRACE(c.width);
    ZoneLevel level(Zone("Zone", 6, 4, 6, 2.5f));
    level.engine->screen().width = c.width;
    level.engine->screen().height = c.height;
    level.Begin();
    const auto& zone = *level.Find("Zone").GetComponent<CameraGrows>();
    EXPECT_FLOAT_EQ(zone.orthographicSize, 6 * c.factor);
    EXPECT_FLOAT_EQ(zone.normalOrthographicSize, kNormal * c.factor);
    EXPECT_FLOAT_EQ(zone.normalCamObjectY, 1);
    level.Teleport(6);
    ASSERT_GE(level.RunUntil([&] { return zone.heroInside(); }, 5), 0);
    level.RunSeconds(0.5);
    EXPECT_NEAR(level.size(), (kNormal + 6) / 2 * c.factor, 0.04f) << "halfway at half a second";
    EXPECT_NEAR(level.pointY(), (1 + 2.5f) / 2, 0.04f);
    level.RunSeconds(0.55);
    EXPECT_FLOAT_EQ(level.size(), 6 * c.factor);
    EXPECT_FLOAT_EQ(level.pointY(), 2.5f);
    level.Teleport(-6);
    level.RunSeconds(1.1);
    EXPECT_FLOAT_EQ(level.size(), kNormal * c.factor);
    EXPECT_FLOAT_EQ(level.pointY(), 1);
  }
}

// Entering a second zone halfway through the first's zoom stops that zoom and carries on
// from the size reached, without a jump.
TEST(CameraGrows, ASecondZoneTakesOverFromTheCurrentSize) {
  ZoneLevel level(Zone("Wide", 6, 4, 9, 1) + ",\n" + Zone("Close", 14, 4, 3, 1));
  level.Begin();
  level.Teleport(6);
  level.RunSeconds(0.5);
  const float reached = level.size();
  ASSERT_GT(reached, kNormal * k3_2 + 1);
  level.Teleport(14);
  level.Run(1);
  // A frame's worth of the new zoom (with the step it starts in), not a jump back.
  const float frame = (reached - 3 * k3_2) * 2.5f / 60;
  EXPECT_NEAR(level.size(), reached, frame) << "no jump back to where the first zoom began";
  EXPECT_LT(level.size(), reached);
  level.RunSeconds(1.1);
  EXPECT_FLOAT_EQ(level.size(), 3 * k3_2) << "the first zoom does not come back";
}

// Where two zones meet, the hero is in the second before it has left the first. Leaving
// the first must not zoom back to normal while the hero is in the second.
TEST(CameraGrows, WalkingFromOneZoneIntoTheNextNeverFallsBackToNormal) {
  ZoneLevel level(Zone("First", 4, 4, 8, 1.5f) + ",\n" + Zone("Second", 8, 4, 10, 2));
  level.Begin();
  const auto& second = *level.Find("Second").GetComponent<CameraGrows>();
  level.Steer(1);
  ASSERT_GE(level.RunUntil([&] { return second.heroInside(); }, 120), 0);
  float last = level.size();
  for (int frame = 0; frame < 90; ++frame) {
    if (level.position().x > 8) level.Steer(0);
    level.Run(1);
    ASSERT_GE(level.size(), last) << "frame " << frame << ": shrinking back toward normal";
    last = level.size();
  }
  ASSERT_TRUE(second.heroInside());
  EXPECT_FLOAT_EQ(level.size(), 10 * k3_2);
  EXPECT_FLOAT_EQ(level.pointY(), 2);
}

// Zones inside zones: leaving the inner one goes back to the outer one's framing, and
// only leaving both to normal.
TEST(CameraGrows, LeavingAnInnerZoneReturnsToTheOuterOne) {
  ZoneLevel level(Zone("Outer", 10, 20, 8, 1.5f) + ",\n" + Zone("Inner", 10, 4, 4, 0.5f));
  level.Begin();
  const struct {
    float x, size, height;
  } steps[] = {{5, 8, 1.5f}, {10, 4, 0.5f}, {5, 8, 1.5f}, {10, 4, 0.5f}, {-10, kNormal, 1}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.x);
    level.Teleport(step.x);
    level.RunSeconds(1.1);
    EXPECT_FLOAT_EQ(level.size(), step.size * k3_2);
    EXPECT_FLOAT_EQ(level.pointY(), step.height);
  }
}

// The zones of a level leave the shared list when they go, so a level loaded again walks
// only its own.
TEST(CameraGrows, ZonesLeaveTheListWhenTheyAreDestroyed) {
  ZoneLevel level(Zone("A", 6, 4, 6, 1) + ",\n" + Zone("B", -6, 4, 7, 1));
  level.Begin();
  ASSERT_EQ(CameraGrows::allCameraGrows.size(), 2u);
  level.e().Destroy(&level.Find("B"));
  level.Run(1);
  ASSERT_EQ(CameraGrows::allCameraGrows.size(), 1u);
  EXPECT_EQ(CameraGrows::allCameraGrows[0].get(), level.Find("A").GetComponent<CameraGrows>());
  level.Begin();  // the same level, loaded again
  EXPECT_EQ(CameraGrows::allCameraGrows.size(), 2u);
  for (const auto& zone : CameraGrows::allCameraGrows) EXPECT_NE(zone.get(), nullptr);
  level.Teleport(6);
  level.RunSeconds(1.1);
  EXPECT_FLOAT_EQ(level.size(), 6 * k3_2);
}

}  // namespace
}  // namespace fennec
