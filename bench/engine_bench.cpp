#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/core/engine.h"
#include "platform/reflection/reflect.h"
#include "shared/messages.h"
#include "support/allocation_counter.h"

namespace fennec {
namespace {

// A behaviour whose update does nothing: the cost measured is the engine's own.
class Idle : public Component {
 public:
  void Update() override { benchmark::DoNotOptimize(this); }
};
const bool kRegistered = RegisterComponent<Idle>("BenchIdle", [](auto&) {});

EngineConfig BenchConfig() {
  EngineConfig c;
  c.dataDir = std::filesystem::temp_directory_path() / "fennec-bench";
  return c;
}

// One frame of a scene of N objects, each with one idle behaviour.
void BM_FrameOfIdleObjects(benchmark::State& state) {
  Engine engine(BenchConfig());
  for (int64_t i = 0; i < state.range(0); ++i) engine.CreateObject("Object").AddComponent<Idle>();
  for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60);  // starts done, lists built
  const size_t before = test::AllocationCount();
  for (auto _ : state) engine.Frame(1.0 / 60);
  const size_t allocations = test::AllocationCount() - before;
  state.counters["allocations_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameOfIdleObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One frame in which the hero's damage number is shown and taken down 1,000 times: pooled
// copies of the template, each woken, stepped by physics for a frame and destroyed.
void BM_PooledDamageNumbers(benchmark::State& state) {
  Engine engine(BenchConfig());
  const GameObject* damage = engine.content().Template("FenechDamage");
  if (damage == nullptr) {
    state.SkipWithError("no FenechDamage template");
    return;
  }
  auto frame = [&] {
    for (int i = 0; i < 1000; ++i) {
      // Apart, as numbers over different victims are: no contacts between them.
      const Vector3 at{static_cast<float>(i % 100), static_cast<float>(i / 100) * 2, -10};
      engine.Destroy(&engine.Instantiate(*damage, at, Quaternion::Identity()));
    }
    engine.Frame(1.0 / 60);
  };
  for (int i = 0; i < 3; ++i) frame();  // the pool and every list grown
  const size_t before = test::AllocationCount();
  for (auto _ : state) frame();
  const size_t allocations = test::AllocationCount() - before;
  state.counters["allocations_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["retired_copies"] = static_cast<double>(engine.RetiredCopies(*damage));
}
BENCHMARK(BM_PooledDamageNumbers)->Unit(benchmark::kMicrosecond);

void BM_SendMessage(benchmark::State& state) {
  Engine engine(BenchConfig());
  GameObject& o = engine.CreateObject("Bullet");
  o.AddComponent<Idle>();
  o.AddComponent<Idle>();
  for (auto _ : state) benchmark::DoNotOptimize(SendMessage(o, "DestroyBullet"));
}
BENCHMARK(BM_SendMessage);

}  // namespace
}  // namespace fennec

BENCHMARK_MAIN();
