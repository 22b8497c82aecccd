/*
 * Drives TrailHistory directly with hand-picked times in seconds, so no frames have to run. Each
 * Update takes the trail's current position and returns the points still alive, oldest first, so
 * the order of moves, Updates and Sweeps decides each result.
 */
#include "platform/draw/trail_history.h"

#include <gtest/gtest.h>

#include "platform/render/trail_renderer.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

TEST(TrailHistory, LaysAPointPerStepOfMovementAndForgetsItAfterTheTrailsTime) {
  test::TestEngine engine;
  GameObject& o = engine->CreateObject("Comet");
  auto& trail = o.AddComponent<TrailRenderer>();
  trail.time = 1;
  TrailHistory history;
  EXPECT_EQ(history.Update(trail, 0).size(), 1u);
  o.transform().SetPosition({0.05f, 0, 0});  // less than the step: no new point
  EXPECT_EQ(history.Update(trail, 0.1).size(), 1u);
  o.transform().SetPosition({0.2f, 0, 0});
  EXPECT_EQ(history.Update(trail, 0.2).size(), 2u);
  // Without this the move to x = 1 would lay a third point; the two already laid stay.
  trail.emitting = false;
  o.transform().SetPosition({1, 0, 0});
  EXPECT_EQ(history.Update(trail, 0.3).size(), 2u);
  const auto left = history.Update(trail, 1.1);  // the first point, laid at 0, has expired
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].at, (Vector3{0.2f, 0, 0}));
  // The point laid at 0.2 is now exactly 1 second old, so reaching the trail's time already
  // expires it.
  EXPECT_TRUE(history.Update(trail, 1.2).empty());
}

TEST(TrailHistory, ATrailNotDrawnSinceTheLastSweepStartsAgainAndKeepsAtMostItsLimit) {
  test::TestEngine engine;
  GameObject& o = engine->CreateObject("Comet");
  auto& trail = o.AddComponent<TrailRenderer>();
  TrailHistory history;
  // One unit per step, far beyond the spacing, so each pass lays a point.
  for (int i = 0; i < 300; ++i) {
    o.transform().SetPosition({static_cast<float>(i), 0, 0});
    history.Update(trail, i * 0.01);
  }
  const auto points = history.Update(trail, 3);
  ASSERT_EQ(points.size(), TrailHistory::kMaxPoints);
  EXPECT_EQ(points.back().at.x, 299);  // the oldest went first
  history.Sweep();                     // drawn since: kept
  EXPECT_EQ(history.Update(trail, 3).size(), TrailHistory::kMaxPoints);
  // The Update above marked the trail as drawn, so this Sweep only uses up that mark and the next
  // one drops the points.
  history.Sweep();
  history.Sweep();  // not drawn in between: forgotten
  EXPECT_EQ(history.Update(trail, 3).size(), 1u);
}

}  // namespace
}  // namespace fennec
