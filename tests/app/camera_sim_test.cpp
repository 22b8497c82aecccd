#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/fennec_run.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// The camera checked from outside through `fennec sim`, on the lab's scene and the
// scenes of tests/data/camera. The lab's camera is authored at orthographic size 5.
constexpr double kLabSize = 5;

std::string Data(const std::string& file) { return std::string(FENNEC_TEST_DATA_DIR) + "/camera/" + file; }

std::vector<nlohmann::json> Sim(const std::string& args) {
  test::TempDir data;
  const test::FennecRun r = test::RunFennec("--data-dir " + data.path().string() + " sim " + args);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return test::JsonLines(r.out);
}

// Every screen narrower than 3:2 zooms out by exactly 1.3333, every other by exactly
// 1.1666, the camera and its background alike; 4/3 and 7/6 would be off by more than
// the 5e-5 allowed on the size.
TEST(CameraSim, TheScreenShapeSetsTheSizeAndTheBackgroundScale) {
  const struct {
    const char* screen;
    double factor;
  } cases[] = {{"1024x768", 1.3333},
               {"1280x1024", 1.3333},
               {"1440x960", 1.1666},
               {"1280x720", 1.1666},
               {"2340x1080", 1.1666}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    const auto lines = Sim(std::string("--scene HeroLab --frames 1 --screen ") + c.screen +
                           " --watch MainCamera:Camera.orthographicSize"
                           " --watch MainCamera/SimpleParallax:Transform.localScale");
    ASSERT_EQ(lines.size(), 1u);
    const auto& v = lines[0]["values"];
    EXPECT_NEAR(v["MainCamera:Camera.orthographicSize"].get<double>(), kLabSize * c.factor, 5e-5);
    const auto& scale = v["MainCamera/SimpleParallax:Transform.localScale"];
    EXPECT_NEAR(scale[0].get<double>(), c.factor, 1e-6);
    EXPECT_NEAR(scale[1].get<double>(), c.factor, 1e-6);
    EXPECT_EQ(scale[2].get<double>(), 1);
  }
}

// One smoothing step toward `aim` over `dt` with smoothing time `time`, as the follower
// is meant to take it: the usual critically damped step, never passing the aim.
double Smooth(double x, double aim, double& velocity, double time, double dt) {
  const double omega = 2 / time, k = omega * dt;
  const double decay = 1 / (1 + k + 0.48 * k * k + 0.235 * k * k * k);
  const double change = x - aim, temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  double next = aim + (change + temp) * decay;
  if ((aim - x > 0) == (next > aim)) {
    next = aim;
    velocity = 0;
  }
  return next;
}

// The followed point steps 4 m right at frame 1. From then on each frame: the step puts
// the look-ahead 3 m right, standing still brings it back at 0.5 m/s, and the camera eases
// toward the point plus the look-ahead over 1 s. A second (60 frames) on, the camera's x
// is where those rules put it.
TEST(CameraSim, TheCameraFollowsATargetThatMovedForOneSecond) {
  const auto lines =
      Sim("--scene " + Data("follow.json") + " --frames 61 --every 1 --input " + Data("target_moves.txt") +
          " --watch MainCamera:Transform.position --watch MainCamera:Camera2DFollow.m_LookAheadPos.x");
  ASSERT_EQ(lines.size(), 61u);
  const double dt = 1.0 / 60;
  double x = 0, velocity = 0, look = 0, last = 0;
  for (int frame = 1; frame <= 60; ++frame) {
    const double target = 4, dx = target - last;
    look = std::abs(dx) > 0.1 ? 3 * (dx > 0 ? 1 : -1) : std::max(0.0, look - dt * 0.5);
    x = Smooth(x, target + look, velocity, 1, dt);
    last = target;
    const auto& v = lines[static_cast<size_t>(frame)]["values"];
    ASSERT_NEAR(v["MainCamera:Transform.position"][0].get<double>(), x, 1e-4) << "frame " << frame;
  }
  const auto& end = lines.back()["values"];
  EXPECT_NEAR(end["MainCamera:Camera2DFollow.m_LookAheadPos.x"].get<double>(), 3 - 59 * dt * 0.5, 1e-5);
  EXPECT_EQ(end["MainCamera:Transform.position"][2].get<double>(), -10);
}

// The lab's hero runs left up the slope zone (size 4) into the plateau zone (6.5) that
// touches it. It is in the plateau zone before it leaves the slope zone, and leaving the
// slope zone must not zoom back toward normal (5): from its first frame in the plateau
// zone the size only grows, to 6.5 × 1.1666 a second later.
TEST(CameraSim, AdjacentZonesZoomFromOneToTheNextWithoutReturningToNormal) {
  const std::string size = "MainCamera:Camera.orthographicSize", climb = "ClimbZone:CameraGrows.heroInside",
                    slope = "SlopeZone:CameraGrows.heroInside";
  const auto lines =
      Sim("--scene HeroLab --frames 140 --every 1 --input " + Data("run_left_into_the_zones.txt") +
          " --watch " + size + " --watch " + climb + " --watch " + slope);
  ASSERT_EQ(lines.size(), 140u);
  auto at = [&](size_t f) { return lines[f]["values"][size].get<double>(); };
  size_t inSlope = 0, inClimb = 0;
  while (inSlope < lines.size() && lines[inSlope]["values"][slope] != true) ++inSlope;
  while (inClimb < lines.size() && lines[inClimb]["values"][climb] != true) ++inClimb;
  ASSERT_LT(inSlope, inClimb);
  ASSERT_LT(inClimb + 60, lines.size());
  EXPECT_LT(at(inClimb - 1), kLabSize * 1.1666 - 0.3) << "the slope zone zoomed in first";
  for (size_t f = inClimb; f + 1 < lines.size(); ++f) {
    ASSERT_EQ(lines[f]["values"][climb], true) << "frame " << f;
    ASSERT_GE(at(f + 1), at(f)) << "frame " << f << ": shrinking back toward normal";
  }
  EXPECT_NEAR(lines.back()["values"][size].get<double>(), 6.5 * 1.1666, 5e-5);
}

}  // namespace
}  // namespace fennec
