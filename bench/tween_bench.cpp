/*
 * Times engine frames while a fixed set of tweens is kept running. Each object owns one fade and
 * one slide, and restart replaces those that have ended before each frame, so the cost of starting
 * tweens is part of the measurement.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "platform/core/engine.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_system.h"
#include "support/allocation_counter.h"

namespace fennec {
namespace {

// One frame with N tweens running: every panel fading and every object sliding, the
// tweens restarted as they end, as menus and bosses do.
void BM_FrameOfTweens(benchmark::State& state) {
  EngineConfig config;
  config.dataDir = std::filesystem::temp_directory_path() / "fennec-bench";
  Engine engine(config);
  TweenSystem& tweens = *engine.system<TweenSystem>();
  const auto n = static_cast<size_t>(state.range(0));
  std::vector<GameObject*> objects;
  std::vector<float> alphas(n);
  for (size_t i = 0; i < n; ++i) objects.push_back(&engine.CreateObject("Panel"));
  std::vector<Tween> running(2 * n);
  auto restart = [&] {
    for (size_t i = 0; i < n; ++i) {
      // Slot 2i holds the fade and 2i + 1 the slide: object 3 uses 6 and 7. A fade heads for the
      // far end, so an alpha of 1 goes to 0.
      if (!running[2 * i].active())
        running[2 * i] =
            tweens.To(*objects[i], alphas[i], alphas[i] > 0.5f ? 0.0f : 1.0f, 0.25f).SetEase(Ease::Linear);
      if (!running[2 * i + 1].active())
        running[2 * i + 1] = TweenLocalPositionX(objects[i]->transform(), static_cast<float>(i % 7), 0.5f)
                                 .SetEase(Ease::OutCirc);
    }
  };
  // One second of play, four fades or two slides long, so restarts have already happened before
  // counting begins.
  for (int i = 0; i < 60; ++i) {
    restart();
    engine.Frame(1.0 / 60);
  }
  const size_t before = test::AllocationCount();
  for (auto _ : state) {
    restart();
    engine.Frame(1.0 / 60);
  }
  state.counters["allocations_per_frame"] = benchmark::Counter(
      static_cast<double>(test::AllocationCount() - before) / static_cast<double>(state.iterations()));
  state.counters["tweens"] = static_cast<double>(2 * n);
}
BENCHMARK(BM_FrameOfTweens)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fennec
