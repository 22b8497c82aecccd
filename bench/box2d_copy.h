#pragma once

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

namespace fennec {
class Engine;
class PhysicsWorld;
}  // namespace fennec

namespace fennec::bench {

// The engine's bodies, copied shape for shape into a world of Box2D's own: type, place,
// velocity (kinematic shots keep theirs), mass, and each shape's friction, sensor flag
// and the engine's pairing of layers and of colliders told to ignore each other, so the
// copy makes the contacts and islands the engine's world makes. Stepping it measures
// Box2D alone on the same bodies.
class Box2DCopy {
 public:
  explicit Box2DCopy(PhysicsWorld& physics);

  // As the patrols do: each dynamic body's speed set every step, turning every 40
  // steps, then one step of `seconds` with Box2D's recommended solver passes.
  void Step(int64_t n, float seconds);

  int bodies() const { return world_.GetBodyCount(); }
  int kinematic() const { return kinematic_; }

 private:
  // Asked only when the broad phase finds a new pair, as the engine's filter is.
  class Pairing final : public b2ContactFilter {
   public:
    explicit Pairing(const PhysicsWorld& physics) : physics_(physics) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

   private:
    const PhysicsWorld& physics_;
  };

  Pairing pairing_;
  b2World world_;
  std::vector<b2Body*> walkers_;
  int kinematic_ = 0;
};

// Each iteration steps the warmed engine one frame of `step` seconds, then a copy of its
// bodies once in Box2D alone (the copy made here and given 50 steps to settle), and
// reports the mean of each (frame_us, box2d_step_us), their ratio, the frames a second,
// the heap allocations of a frame, and the bodies and kinematic bodies copied.
void MeasureFramesAgainstBox2D(benchmark::State& state, Engine& engine, double step);

}  // namespace fennec::bench
