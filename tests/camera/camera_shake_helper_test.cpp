#include "camera/camera_shake_helper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/math/mathf.h"
#include "platform/reflection/reflect.h"
#include "platform/render/camera.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// Moves the camera on by a fixed step every frame after the sequences, as the camera's
// follower does, and then notes where the camera is.
class FollowerProbe : public Component {
 public:
  float step = 0.01f;
  std::vector<Vector3> seen;
  void LateUpdate() override {
    transform().SetPosition(transform().position() + Vector3{step, 0, 0});
    seen.push_back(transform().position());
  }
};

const bool kRegistered = RegisterComponent<FollowerProbe>("FollowerProbe", [](auto&) {});

constexpr Vector3 kStart{3, 2, -10};

GameObject& Tagged(GameObject& o) {
  o.SetTag("MainCamera");
  return o;
}

struct ShakeScene {
  ShakeScene() {
    camera.transform().SetPosition(kStart);
    engine.Run(1);
    follower.seen.clear();
  }
  // Where the camera is in frame `i` since the shake began, less the follower's motion.
  Vector3 Offset(size_t i) const {
    const Vector3 base = kStart + Vector3{follower.step * static_cast<float>(i + 2), 0, 0};
    return follower.seen[i] - base;
  }
  test::TestEngine engine;
  GameObject& camera = Tagged(engine->CreateObject("MainCamera"));
  FollowerProbe& follower = camera.AddComponent<FollowerProbe>();  // the first component runs the shake
  Camera& eye = camera.AddComponent<Camera>();
};

TEST(CameraShakeHelper, ShakesWithinItsFadingStrengthAndLeavesTheFollowersMotion) {
  ShakeScene s;
  constexpr float kDuration = 0.3f, kMagnitude = 0.5f;
  CameraShakeHelper::Shake(kDuration, 10, kMagnitude);
  s.engine.Run(30);  // 0.5 s

  float firstHalf = 0;
  for (size_t i = 0; i < s.follower.seen.size(); ++i) {
    const Vector3 o = s.Offset(i);
    // By frame i the shake has run at least i + 1 frames: full strength for the first
    // half of its time, then fading to nothing.
    const float elapsed = static_cast<float>(i + 1) / 60;
    const float strength = kMagnitude * (1 - Mathf::Clamp01(elapsed / kDuration * 2 - 1));
    const float reach = elapsed < kDuration ? strength / 2 + 1e-5f : 1e-5f;
    EXPECT_LE(std::abs(o.x), reach) << "frame " << i;
    EXPECT_LE(std::abs(o.y), reach) << "frame " << i;
    EXPECT_NEAR(o.z, 0, 1e-5f) << "frame " << i;
    if (elapsed <= kDuration / 2) firstHalf = std::max({firstHalf, std::abs(o.x), std::abs(o.y)});
  }
  EXPECT_GT(firstHalf, 0.02f) << "the camera shook";
  EXPECT_NEAR(s.Offset(s.follower.seen.size() - 1).x, 0, 1e-5f);
}

TEST(CameraShakeHelper, OverlappingShakesEachUndoTheirOwnOffset) {
  ShakeScene s;
  CameraShakeHelper::Shake(0.3f, 10, 0.5f);
  s.engine.Run(5);
  CameraShakeHelper::Shake(0.2f, 25, 1);
  s.engine.Run(40);
  const Vector3 o = s.Offset(s.follower.seen.size() - 1);
  EXPECT_NEAR(o.x, 0, 1e-5f);
  EXPECT_NEAR(o.y, 0, 1e-5f);
}

TEST(CameraShakeHelper, DoesNothingWithoutACameraAndEndsWithTheCamera) {
  {
    test::TestEngine engine;
    CameraShakeHelper::Shake(0.3f, 10, 0.5f);  // no "MainCamera"
    GameObject& bare = Tagged(engine->CreateObject("MainCamera"));
    CameraShakeHelper::Shake(0.3f, 10, 0.5f);  // no camera on it
    engine.Run(3);
    EXPECT_EQ(bare.transform().position(), Vector3{});
  }
  ShakeScene s;
  CameraShakeHelper::Shake(1, 10, 0.5f);
  s.engine.Run(3);
  s.engine->Destroy(&s.camera);
  s.engine.Run(3);  // the shake ends with the camera, touching nothing freed
  EXPECT_EQ(s.engine->Find("MainCamera"), nullptr);
}

// The shake goes to the main camera as game code finds it: the camera tagged "MainCamera"
// before any other, else the first camera there is.
TEST(CameraShakeHelper, ItShakesTheMainCameraAndNoOther) {
  for (bool tagged : {true, false}) {
    SCOPED_TRACE(tagged ? "tagged" : "untagged");
    test::TestEngine engine;
    GameObject& other = engine->CreateObject("Minimap");
    other.AddComponent<Camera>();
    GameObject& main = engine->CreateObject("Eye");
    if (tagged) main.SetTag("MainCamera");
    main.AddComponent<Camera>();
    engine.Run(1);
    CameraShakeHelper::Shake(0.5f, 10, 2);
    GameObject& shaken = tagged ? main : other;
    GameObject& still = tagged ? other : main;
    float moved = 0;
    for (int i = 0; i < 10; ++i) {
      engine.Run(1);
      moved = std::max(moved, Vector3::Distance(shaken.transform().position(), {}));
      EXPECT_EQ(still.transform().position(), Vector3{}) << "frame " << i;
    }
    EXPECT_GT(moved, 0.1f);
    CameraShakeHelper::Shake(0, 10, 2);  // a shake of no length moves nothing
    engine.Run(40);
    EXPECT_EQ(shaken.transform().position(), Vector3{});
  }
}

}  // namespace
}  // namespace fennec
