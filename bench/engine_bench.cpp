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
