#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

namespace fennec {
class PhysicsWorld;
}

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

}  // namespace fennec::bench
