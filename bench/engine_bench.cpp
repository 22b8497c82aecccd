#include <benchmark/benchmark.h>

#include "platform/core/engine.h"

static void BM_EmptyFrame(benchmark::State& state) {
  fennec::Engine engine;
  for (auto _ : state) engine.Frame(1.0 / 60);
}
BENCHMARK(BM_EmptyFrame);
BENCHMARK_MAIN();
