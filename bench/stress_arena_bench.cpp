#include <benchmark/benchmark.h>

#include <filesystem>

#include "box2d_copy.h"
#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

// The game's StressArena scene: a hundred enemies of the three kinds (Slizens and
// Watchers patrolling the ground, Bats patrolling the air above them), fifty hero shots
// crossing the arena in two lanes above everything, a hundred pickups of six kinds lying
// in the air between the bats and the lanes, and the immortal hero standing out of
// every enemy's sight. Nothing touches anything but the ground, so a steady frame is
// the whole game's work with nothing hit: every patrol, every sight test, every shot's
// probe, the pickups waiting, the animators, the camera. One run measures that frame
// (one physics step of 0.02 s a frame) and, on a copy of the same bodies in a Box2D
// world of its own, the step alone.
//
// The shots are the scene's own and fly for the whole run, without a lifetime: each one
// costs in a frame what a shot costs in any frame of its flight (its body, its probe
// for things to hit). Re-firing them from the pool would add the spawn of one shot now
// and then, which belongs to the hero's shooting rather than to a frame of flight.
//
// The ground lies in pieces of 20 m, as levels are built, joined where no enemy walks.
// One box the length of the arena widens the bounds of the broad phase's branches, and
// each of the frame's some 500 queries then looks through more of them: a tenth more
// instructions a frame, measured.
namespace fennec {
namespace {

constexpr double kStep = 0.02;
// 30 s: every enemy has walked, turned and paused several times, and the contact
// lists have grown to what the patrols make.
constexpr int kWarmFrames = 1500;

void BM_StressArena(benchmark::State& state) {
  EngineConfig config;
  config.dataDir = std::filesystem::temp_directory_path() / "fennec-bench";
  std::filesystem::create_directories(config.dataDir);
  Engine engine(config);
  // Not a level: the build list leaves it out, so it loads as a file of the content.
  const auto scene = engine.content().Find("scenes", "StressArena", ".json");
  if (!scene || !engine.scenes().LoadSceneFile(*scene)) {
    state.SkipWithError("the scene did not load");
    return;
  }
  for (int i = 0; i < kWarmFrames; ++i) engine.Frame(kStep);
  bench::MeasureFramesAgainstBox2D(state, engine, kStep);
}
BENCHMARK(BM_StressArena)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fennec
