/*
 * Rebuilds the engine's physics bodies in a separate Box2D world and times the two side by side.
 * The constructor copies bodies and fixtures, Pairing answers collision questions from the
 * engine's own rules, and Step drives the dynamic bodies. MeasureFramesAgainstBox2D alternates an
 * engine frame with a step of the copy. The copied fixtures point at the engine's colliders, so
 * the engine must outlive the copy and keep those colliders.
 */
#include "box2d_copy.h"

#include <chrono>

#include "platform/core/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "support/allocation_counter.h"

namespace fennec::bench {
namespace {

// As the engine steps its world.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Each copied shape carries the engine's collider of the shape it copies.
const Collider2D& ColliderOf(const b2Fixture* f) {
  return *reinterpret_cast<const Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

}  // namespace

bool Box2DCopy::Pairing::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  const Collider2D& ca = ColliderOf(a);
  const Collider2D& cb = ColliderOf(b);
  // This override replaces Box2D's own test of category, mask and group, so the engine's layer and
  // pair rules alone decide here.
  return !physics_.GetIgnoreLayerCollision(ca.gameObject().layer(), cb.gameObject().layer()) &&
         !physics_.GetIgnoreCollision(ca, cb);
}

Box2DCopy::Box2DCopy(PhysicsWorld& physics) : pairing_(physics), world_(physics.box2d().GetGravity()) {
  const b2World& from = physics.box2d();
  world_.SetContactFilter(&pairing_);
  world_.SetAllowSleeping(from.GetAllowSleeping());
  for (const b2Body* b = from.GetBodyList(); b != nullptr; b = b->GetNext()) {
    b2BodyDef def;
    def.type = b->GetType();
    def.position = b->GetPosition();
    def.angle = b->GetAngle();
    def.linearVelocity = b->GetLinearVelocity();
    def.fixedRotation = b->IsFixedRotation();
    def.gravityScale = b->GetGravityScale();
    def.bullet = b->IsBullet();
    b2Body* copy = world_.CreateBody(&def);
    for (const b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
      b2FixtureDef fd;
      // CreateFixture clones the shape, so the engine keeps its own.
      fd.shape = f->GetShape();
      fd.friction = f->GetFriction();
      fd.isSensor = f->IsSensor();
      fd.filter = f->GetFilterData();
      fd.userData = const_cast<b2Fixture*>(f)->GetUserData();
      fd.density = 1;
      copy->CreateFixture(&fd);
    }
    b2MassData mass;
    b->GetMassData(&mass);
    // Creating a fixture with a density recomputes the body's mass, so the engine's mass goes in
    // after the last fixture or it would be overwritten.
    copy->SetMassData(&mass);
    if (b->GetType() == b2_dynamicBody) walkers_.push_back(copy);
    if (b->GetType() == b2_kinematicBody) ++kinematic_;
  }
}

void Box2DCopy::Step(int64_t n, float seconds) {
  for (size_t i = 0; i < walkers_.size(); ++i) {
    // In steps 0 to 39 walker 0 moves at 3 and walker 1 at -3; at step 40 they swap.
    const float v = ((n / 40 + static_cast<int64_t>(i)) % 2 == 0) ? 3.0f : -3.0f;
    // The vertical speed is kept so that falling and resting are left to the solver.
    walkers_[i]->SetLinearVelocity({v, walkers_[i]->GetLinearVelocity().y});
  }
  world_.Step(seconds, kVelocityIterations, kPositionIterations);
}

void MeasureFramesAgainstBox2D(benchmark::State& state, Engine& engine, double step) {
  const auto seconds = static_cast<float>(step);
  Box2DCopy raw(*engine.system<PhysicsWorld>());
  for (int i = 0; i < 50; ++i) raw.Step(i, seconds);

  using Clock = std::chrono::steady_clock;
  Clock::duration frames{}, steps{};
  size_t allocations = 0;
  int64_t n = 0;
  for (auto _ : state) {
    const size_t before = test::AllocationCount();
    const auto a = Clock::now();
    engine.Frame(step);
    const auto b = Clock::now();
    // Read before the copy steps, so only the engine's allocations are counted.
    allocations += test::AllocationCount() - before;
    // The benchmark's own time covers both halves of the iteration; the counters below give the
    // split.
    raw.Step(n++, seconds);
    const auto c = Clock::now();
    frames += b - a;
    steps += c - b;
  }
  const auto us = [&](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(state.iterations());
  };
  state.counters["frame_us"] = us(frames);
  state.counters["box2d_step_us"] = us(steps);
  state.counters["frame_per_box2d"] = us(frames) / us(steps);
  // The mean is in microseconds, so a frame of 500 gives 2000 frames a second.
  state.counters["frames_per_second"] = 1e6 / us(frames);
  state.counters["allocations_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["bodies"] = raw.bodies();
  state.counters["kinematic_bodies"] = raw.kinematic();
}

}  // namespace fennec::bench
