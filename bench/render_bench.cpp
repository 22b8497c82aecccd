#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/core/engine.h"
#include "platform/draw/offscreen_target.h"
#include "platform/draw/render_system.h"
#include "support/allocation_counter.h"

namespace {

// One frame of the RenderLab scene (sprites, a line, particles, a glare, a text mesh,
// bars, texts and the covers) drawn by SDL's software renderer at WIDTH x 720: what a
// screenshot costs per frame, and an upper bound of the window's drawing, which the
// graphics card does.
void BM_DrawLabFrame(benchmark::State& state) {
  fennec::EngineConfig config;
  config.dataDir = std::filesystem::temp_directory_path() / "fennec-bench";
  fennec::Engine engine(config);
  const int width = static_cast<int>(state.range(0));
  engine.screen().width = width;
  engine.screen().height = 720;
  fennec::OffscreenTarget target(width, 720);
  auto& draw = *engine.system<fennec::RenderSystem>();
  draw.SetTarget(target.renderer());
  if (!target.ok() || !engine.scenes().LoadSceneNow("RenderLab")) {
    state.SkipWithError("the lab scene cannot be drawn");
    return;
  }
  for (int i = 0; i < 10; ++i) engine.Frame(1.0 / 60);
  const size_t before = fennec::test::AllocationCount();
  for (auto _ : state) engine.Frame(1.0 / 60);
  state.counters["allocations_per_frame"] =
      benchmark::Counter(static_cast<double>(fennec::test::AllocationCount() - before) /
                         static_cast<double>(state.iterations()));
  draw.SetTarget(nullptr);
}
BENCHMARK(BM_DrawLabFrame)->Arg(960)->Arg(1280)->Arg(1560)->Unit(benchmark::kMillisecond);

}  // namespace
