#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "support/allocation_counter.h"

// 1,000 dynamic bodies with trigger circles on a grid, each circling slowly so that
// its trigger contacts with its neighbours begin, stay and end over and over, and one
// overlap query per body per step. The same world is measured three ways in one run:
// Box2D stepping it alone, Box2D stepping it with the queries made on Box2D directly,
// and our layer (PhysicsWorld::FixedStep and its queries) doing the same.
namespace fennec {
namespace {

constexpr int kColumns = 40;
constexpr int kRows = 25;
constexpr int kBodies = kColumns * kRows;
constexpr float kRadius = 0.6f;  // neighbours 1 apart touch while within 1.2
constexpr float kStep = 0.02f;
// The circling's period is not a whole number of steps, so new combinations of touching
// neighbours keep turning up for a while and buffers grow to them: steady state is
// measured after 30 s of play.
constexpr int kWarmSteps = 1500;

Vector2 Home(int i) { return {static_cast<float>(i % kColumns), static_cast<float>(i / kColumns)}; }

// Each body's velocity at step n: a circle of radius 1/6 m, phases spread.
Vector2 VelocityAt(int i, int64_t n) {
  const float a = static_cast<float>(n) * kStep * 3 + static_cast<float>(i) * 0.37f;
  return {0.5f * std::cos(a), 0.5f * std::sin(a)};
}

void Report(benchmark::State& state, size_t allocations) {
  state.counters["allocations_per_step"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["bodies"] = kBodies;
}

// ---- Box2D alone ----

class RawWorld {
 public:
  RawWorld() : world_({0, -9.81f}) {
    world_.SetAllowSleeping(false);
    for (int i = 0; i < kBodies; ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(Home(i).x, Home(i).y);
      def.gravityScale = 0;
      b2Body* body = world_.CreateBody(&def);
      b2CircleShape circle;
      circle.m_radius = kRadius;
      b2FixtureDef fixture;
      fixture.shape = &circle;
      fixture.isSensor = true;
      body->CreateFixture(&fixture);
      b2MassData mass{1, {0, 0}, 0.5f * kRadius * kRadius};
      body->SetMassData(&mass);
      bodies_.push_back(body);
    }
  }

  void Step(bool queries) {
    for (int i = 0; i < kBodies; ++i) {
      const Vector2 v = VelocityAt(i, steps_);
      bodies_[static_cast<size_t>(i)]->SetLinearVelocity({v.x, v.y});
    }
    world_.Step(kStep, 8, 3);
    ++steps_;
    if (!queries) return;
    for (b2Body* body : bodies_) benchmark::DoNotOptimize(Overlap(body->GetPosition()));
  }

 private:
  // What a caller of Box2D would write: candidates from the tree, then the exact test.
  int Overlap(const b2Vec2& center) {
    struct Query final : b2QueryCallback {
      b2CircleShape circle;
      b2Transform identity;
      std::array<b2Fixture*, 16> found{};
      int n = 0;
      bool ReportFixture(b2Fixture* f) override {
        for (int i = 0; i < n; ++i) {
          if (found[static_cast<size_t>(i)] == f) return true;
        }
        if (b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform()))
          found[static_cast<size_t>(n++)] = f;
        return n < static_cast<int>(found.size());
      }
    } query;
    query.circle.m_p = center;
    query.circle.m_radius = 0.5f;
    query.identity.SetIdentity();
    b2AABB box;
    query.circle.ComputeAABB(&box, query.identity, 0);
    world_.QueryAABB(&query, box);
    return query.n;
  }

  b2World world_;
  std::vector<b2Body*> bodies_;
  int64_t steps_ = 0;
};

void RunRaw(benchmark::State& state, bool queries) {
  RawWorld world;
  for (int i = 0; i < kWarmSteps; ++i) world.Step(queries);
  const size_t before = test::AllocationCount();
  for (auto _ : state) world.Step(queries);
  Report(state, test::AllocationCount() - before);
}

void BM_Box2DStepAlone(benchmark::State& state) { RunRaw(state, false); }
void BM_Box2DStepWithQueries(benchmark::State& state) { RunRaw(state, true); }

// ---- our layer ----

void RunLayer(benchmark::State& state, bool queries) {
  EngineConfig config;
  config.dataDir = std::filesystem::temp_directory_path() / "fennec-bench";
  Engine engine(config);
  PhysicsWorld& world = *engine.system<PhysicsWorld>();
  std::vector<Rigidbody2D*> bodies;
  for (int i = 0; i < kBodies; ++i) {
    GameObject& o = engine.CreateObject("Body");
    o.transform().SetPosition(Vector3(Home(i)));
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.gravityScale = 0;
    auto& circle = o.AddComponent<CircleCollider2D>();
    circle.radius = kRadius;
    circle.isTrigger = true;
    bodies.push_back(&rb);
  }
  std::array<Collider2D*, 16> found{};
  int64_t steps = 0;
  auto step = [&] {
    for (int i = 0; i < kBodies; ++i) bodies[static_cast<size_t>(i)]->velocity = VelocityAt(i, steps);
    world.FixedStep(engine);
    ++steps;
    if (!queries) return;
    for (Rigidbody2D* rb : bodies)
      benchmark::DoNotOptimize(world.OverlapCircleAll(rb->position(), 0.5f, {}, found));
  };
  for (int i = 0; i < kWarmSteps; ++i) step();
  const size_t before = test::AllocationCount();
  for (auto _ : state) step();
  Report(state, test::AllocationCount() - before);
}

void BM_PhysicsLayerStepAlone(benchmark::State& state) { RunLayer(state, false); }
void BM_PhysicsLayerStepWithQueries(benchmark::State& state) { RunLayer(state, true); }

BENCHMARK(BM_Box2DStepAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsLayerStepAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Box2DStepWithQueries)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsLayerStepWithQueries)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fennec
