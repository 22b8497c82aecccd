#include "camera/camera_2d_follow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "hero/hero_level.h"
#include "platform/render/camera.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

constexpr double kFrame = 1.0 / 60;

// A camera at (0, 0, -10) following "Target" at the origin, on a screen of the given
// size; the camera may hang under a parent and carry the child "SimpleParallax".
struct FollowRig {
  explicit FollowRig(int width = 1280, int height = 720, float size = 5) {
    engine->screen().width = width;
    engine->screen().height = height;
    GameObject& holder = engine->CreateObject("Holder");
    holder.transform().SetPosition({4, 0, 0});
    target = &engine->CreateObject("Target");
    eye = &engine->CreateObject("MainCamera", &holder);
    eye->SetTag("MainCamera");
    eye->transform().SetPosition({0, 0, -10});
    parallax = &engine->CreateObject("SimpleParallax", eye);
    camera = &eye->AddComponent<Camera>();
    camera->orthographicSize = size;
    follow = &eye->AddComponent<Camera2DFollow>();
    follow->target = target;
  }
  Vector3 at() const { return eye->transform().position(); }
  void MoveTarget(float x, float y = 0) { target->transform().SetPosition({x, y, 0}); }

  test::TestEngine engine;
  GameObject* target;
  GameObject* eye;
  GameObject* parallax;
  Camera* camera;
  Camera2DFollow* follow;
};

// The screen's shape sorts it once, when the follower is made: narrower than 3:2 counts
// as 4:3 and zooms out by 1.3333, anything else as 3:2 by 1.1666 (not 4/3 and 7/6).
TEST(Camera2DFollow, TheScreenShapeScalesTheViewAndTheBackground) {
  struct Case {
    int width, height;
    bool fourThree;
    float factor;
  };
  const Case cases[] = {
      {1024, 768, true, 1.3333f},   {1000, 1000, true, 1.3333f}, {1499, 1000, true, 1.3333f},
      {1500, 1000, false, 1.1666f}, {1280, 720, false, 1.1666f}, {2340, 1080, false, 1.1666f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    FollowRig rig(c.width, c.height, 6);
    EXPECT_EQ(rig.follow->screenSize4_3, c.fourThree);
    EXPECT_EQ(rig.follow->screenSize3_2, !c.fourThree);
    EXPECT_FLOAT_EQ(rig.follow->screenFactor(), c.factor);
    EXPECT_FLOAT_EQ(rig.camera->orthographicSize, 6 * c.factor);
    const Vector3 scale = rig.parallax->transform().localScale();
    EXPECT_FLOAT_EQ(scale.x, c.factor);
    EXPECT_FLOAT_EQ(scale.y, c.factor);
    EXPECT_FLOAT_EQ(scale.z, 1);
    rig.engine.Run(3);  // and only once
    EXPECT_FLOAT_EQ(rig.camera->orthographicSize, 6 * c.factor);
  }
}

TEST(Camera2DFollow, AtStartItKeepsItsDepthOffsetAndLeavesItsParent) {
  FollowRig rig;
  const Vector3 before = rig.at();
  rig.target->transform().SetPosition({0, 0, 2});
  rig.engine.Run(1);
  EXPECT_EQ(rig.eye->parent(), nullptr);
  EXPECT_FLOAT_EQ(rig.follow->m_OffsetZ, -12);
  EXPECT_FLOAT_EQ(rig.at().z, -10);
  EXPECT_NEAR(rig.at().x, before.x, 1e-5) << "leaving the parent keeps the world position";
}

// A target that jumps ahead puts the look-ahead 3 m on that side; standing still, it
// comes back at 0.5 m/s.
TEST(Camera2DFollow, TheLookAheadLeadsAMovingTargetAndReturnsAtItsSpeed) {
  for (float side : {1.0f, -1.0f}) {
    SCOPED_TRACE(side);
    FollowRig rig;
    rig.engine.Run(1);
    rig.MoveTarget(side * 2);
    rig.engine.Run(1);
    EXPECT_FLOAT_EQ(rig.follow->m_LookAheadPos.x, side * 3);
    rig.engine.Run(60);
    EXPECT_NEAR(rig.follow->m_LookAheadPos.x, side * 2.5, 1e-4);
    rig.engine.Run(300);
    EXPECT_EQ(rig.follow->m_LookAheadPos.x, 0);
  }
  // A step within the threshold (0.1 m in a frame) is no motion.
  FollowRig slow;
  slow.engine.Run(1);
  for (int i = 1; i <= 30; ++i) {
    slow.MoveTarget(0.09f * static_cast<float>(i));
    slow.engine.Run(1);
  }
  EXPECT_EQ(slow.follow->m_LookAheadPos.x, 0);
}

// Horizontally the camera eases over about a second, vertically over a tenth: it closes
// in on its aim without passing it.
TEST(Camera2DFollow, TheCameraClosesInSlowlyAcrossAndQuicklyUpAndDown) {
  FollowRig rig;
  rig.follow->lookAheadFactor = 0;
  rig.engine.Run(1);
  rig.MoveTarget(10, 4);
  float lastX = 0, lastY = 0;
  for (int frame = 0; frame < 240; ++frame) {
    rig.engine.Run(1);
    ASSERT_GE(rig.at().x, lastX);
    ASSERT_LE(rig.at().x, 10.0f);
    ASSERT_LE(rig.at().y, 4.0f);
    lastX = rig.at().x;
    lastY = rig.at().y;
    if (frame == 29) {  // half a second on
      EXPECT_GT(lastY, 3.9f) << "vertically all but there";
      EXPECT_LT(lastX, 6.0f) << "horizontally still on its way";
    }
  }
  EXPECT_NEAR(lastX, 10, 0.05);
  EXPECT_NEAR(lastY, 4, 1e-3);
  EXPECT_FLOAT_EQ(rig.at().z, -10);
}

TEST(Camera2DFollow, APausedGameLeavesTheCameraWhereItIs) {
  FollowRig rig;
  rig.engine.Run(1);
  rig.MoveTarget(5, 2);
  rig.engine->time().timeScale = 0;
  rig.engine.Run(30);
  EXPECT_EQ(rig.at(), Vector3(0, 0, -10));
  EXPECT_EQ(rig.follow->m_LookAheadPos.x, 0);
  rig.engine->time().timeScale = 1;
  rig.engine.Run(1);
  EXPECT_GT(rig.at().x, 0);
}

// The respawn switches the follower off while it puts the hero back, and spring pads and
// scripts point it at something else: neither is the target moving, so neither swings
// the camera ahead.
TEST(Camera2DFollow, ANewTargetOrATeleportWhileOffIsNotMotion) {
  enum class Jump { Teleported, Retargeted };
  for (Jump how : {Jump::Teleported, Jump::Retargeted}) {
    SCOPED_TRACE(how == Jump::Teleported ? "teleported while off" : "retargeted");
    FollowRig rig;
    rig.engine.Run(5);
    if (how == Jump::Teleported) {
      rig.follow->SetEnabled(false);
      rig.engine.Run(1);
      rig.MoveTarget(-20, 3);
      rig.engine.Run(1);
      rig.follow->SetEnabled(true);
    } else {
      GameObject& stone = rig.engine->CreateObject("Stone");
      stone.transform().SetPosition({-20, 3, 0});
      rig.follow->target = &stone;
    }
    rig.engine.Run(1);
    EXPECT_EQ(rig.follow->m_LookAheadPos.x, 0);
    EXPECT_FLOAT_EQ(rig.follow->m_LastTargetPosition.x, -20);
    // Motion after that still counts.
    GameObject& followed = *rig.follow->target.get();
    followed.transform().SetPosition({-19, 3, 0});
    rig.engine.Run(1);
    EXPECT_FLOAT_EQ(rig.follow->m_LookAheadPos.x, 3);
  }
}

// The same through the hero's own respawn: it dies at the start and comes back at a
// checkpoint 15 m on, the camera put there with it. Standing still there, the camera has
// nothing to look ahead of.
TEST(Camera2DFollow, TheHerosRespawnAtAFarCheckpointIsNotMotion) {
  test::HeroLevel level(R"(
      { "name": "UI", "components": [ { "type": "Canvas" },
          { "type": "MenuPanels", "DeathPanel": "UI/DeathPanel", "TryAgainPanel": "UI/TryAgainPanel" } ],
        "children": [ { "name": "DeathPanel", "active": false }, { "name": "TryAgainPanel", "active": false } ] },
      { "name": "Checkpoint", "position": [15, 0, 0] })");
  level.saved().AdditionalLives = 1;
  level.Begin();
  auto& follow = *level.Find("MainCamera").GetComponent<Camera2DFollow>();
  level.controller().checkPoint = &level.Find("Checkpoint");
  level.stats().Kill();
  ASSERT_GE(level.RunUntil([&] { return !follow.enabled(); }, 600), 0) << "the respawn switches it off";
  ASSERT_GE(level.RunUntil([&] { return follow.enabled(); }, 600), 0);
  ASSERT_NEAR(level.position().x, 15, 1e-3);
  for (int frame = 0; frame < 30; ++frame) {
    level.Run(1);
    ASSERT_EQ(follow.m_LookAheadPos.x, 0) << "frame " << frame;
  }
  EXPECT_NEAR(level.Find("MainCamera").transform().position().x, 15, 0.05);
}

TEST(Camera2DFollow, WithoutATargetItStaysPut) {
  FollowRig rig;
  rig.follow->target = nullptr;
  rig.MoveTarget(5, 5);
  rig.engine.Run(10);
  EXPECT_EQ(rig.at(), Vector3(0, 0, -10));
  rig.follow->target = rig.target;
  rig.engine->Destroy(rig.target);
  rig.engine.Run(1);  // it goes at the end of this frame
  const Vector3 left = rig.at();
  rig.engine.Run(10);
  EXPECT_EQ(rig.at(), left);
}

}  // namespace
}  // namespace fennec
