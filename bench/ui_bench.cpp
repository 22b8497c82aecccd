/*
 * Measures the time and the allocations of whole engine frames over a canvas of buttons, with a
 * tap in every frame or with no input at all. Each benchmark builds its objects and runs one frame
 * before it reads the allocation counter, so that setup is not charged to the loop. The difference
 * is divided by the iterations once the loop has ended.
 */
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/core/engine.h"
#include "platform/input/input_event.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/allocation_counter.h"

namespace {

fennec::EngineConfig BenchConfig() {
  fennec::EngineConfig c;
  c.dataDir = std::filesystem::temp_directory_path() / "fennec-bench";
  return c;
}

void CountAllocations(benchmark::State& state, size_t before) {
  state.counters["allocations_per_frame"] =
      benchmark::Counter(static_cast<double>(fennec::test::AllocationCount() - before) /
                         static_cast<double>(state.iterations()));
}

// A root canvas with `count` labelled buttons in rows of 16, 60 units apart.
void BuildButtons(fennec::Engine& engine, int count, int& clicks) {
  fennec::GameObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<fennec::Canvas>();
  for (int i = 0; i < count; ++i) {
    fennec::GameObject& b = engine.CreateObject("Button", &canvas);
    auto& r = b.AddComponent<fennec::RectTransform>();
    r.anchorMin = r.anchorMax = r.pivot = {0, 0};
    // Button 17 gets column 1 and row 1, so (60, 60); at 50 units wide it leaves a gap of 10 to
    // its neighbours.
    r.anchoredPosition = {static_cast<float>(i % 16) * 60, static_cast<float>(i / 16) * 60};
    r.sizeDelta = {50, 50};
    b.AddComponent<fennec::Image>();
    // The listener holds a reference, so the caller's counter must live as long as the buttons can
    // be clicked.
    b.AddComponent<fennec::Button>().onClick.AddListener([&clicks] { ++clicks; });
    engine.CreateObject("Label", &b).AddComponent<fennec::Text>();
  }
}

void Queue(fennec::Engine& engine, fennec::InputEvent::Kind kind, float x, float y) {
  fennec::InputEvent e;
  e.kind = kind;
  e.position = {x, y};
  engine.QueueInput(e);
}

// One frame with a tap on the first button: the hit test walks the whole canvas twice
// (press and release).
void BM_UiTapFrame(benchmark::State& state) {
  fennec::Engine engine(BenchConfig());
  int clicks = 0;
  BuildButtons(engine, static_cast<int>(state.range(0)), clicks);
  engine.Frame(1.0 / 60);
  const size_t before = fennec::test::AllocationCount();
  for (auto _ : state) {
    // Press and release are both queued before the frame, so one iteration makes one complete
    // click.
    Queue(engine, fennec::InputEvent::Kind::TouchBegin, 25, 695);
    Queue(engine, fennec::InputEvent::Kind::TouchEnd, 25, 695);
    engine.Frame(1.0 / 60);
  }
  CountAllocations(state, before);
  // Without this check a tap beside the button would still give a plausible time, for a frame that
  // clicked nothing.
  if (clicks != static_cast<int>(state.iterations())) state.SkipWithError("a tap missed");
}
// One row of buttons against sixteen shows how the cost grows with the canvas.
BENCHMARK(BM_UiTapFrame)->Arg(16)->Arg(256);

// A frame with the same canvas and no pointer: the user interface costs nothing then.
void BM_UiIdleFrame(benchmark::State& state) {
  fennec::Engine engine(BenchConfig());
  int clicks = 0;
  BuildButtons(engine, static_cast<int>(state.range(0)), clicks);
  engine.Frame(1.0 / 60);
  const size_t before = fennec::test::AllocationCount();
  for (auto _ : state) engine.Frame(1.0 / 60);
  CountAllocations(state, before);
}
BENCHMARK(BM_UiIdleFrame)->Arg(256);

}  // namespace
