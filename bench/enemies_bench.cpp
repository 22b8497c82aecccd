#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "box2d_copy.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

// A hundred Slizens patrolling their stretches of a long ground, each casting its sight
// ray and testing the box in front of it every physics step, the hero standing where
// they can look for it. One run measures the whole frame (one physics step of 0.02 s a
// frame) and, on a copy of the same bodies in a Box2D world of its own, the step
// alone; the ratio says what the game's logic and our layer add.
namespace fennec {
namespace {

constexpr int kEnemies = 100;
constexpr double kStep = 0.02;
// 30 s: every enemy has walked, turned and paused several times, and the contact
// lists have grown to what the patrols make.
constexpr int kWarmFrames = 1500;

std::filesystem::path WriteScene() {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "fennec-bench";
  std::filesystem::create_directories(dir);
  std::string objects = R"(
    { "name": "Prefabs", "components": [ { "type": "PrefabManager", "EnemyDamage": "template:EnemyDamage",
                                           "EnemyBlock": "template:EnemyBlock", "FenechDamage": "template:FenechDamage" } ] },
    { "name": "Goals", "components": [ { "type": "LevelGoals" } ] },
    { "name": "MainCamera", "tag": "MainCamera", "position": [0, 1, -10],
      "components": [ { "type": "Camera" }, { "type": "Camera2DFollow", "target": "Hero/Rig/ObjectForCamera" } ] },
    { "name": "Ground", "layer": "Ground", "position": [250, -0.5, 0],
      "components": [ { "type": "BoxCollider2D", "size": [600, 1] } ] },
    { "template": "Hero", "position": [-10, 0.605, 0] })";
  for (int i = 0; i < kEnemies; ++i) {
    const int x = i * 5;  // 2 m of patrol each, apart enough that neighbours never touch
    objects += R"(,
    { "template": "Slizen", "name": "Slizen )" +
               std::to_string(i) + R"(", "position": [)" + std::to_string(x) +
               R"(, 0.6, 0], "components": [ { "type": "EnemyController", "endingPositionX": )" +
               std::to_string(x + 2) + " } ] }";
  }
  const std::filesystem::path file = dir / "hundred_enemies.json";
  std::ofstream(file) << "{ \"objects\": [" << objects << "\n] }\n";
  return file;
}

void BM_HundredEnemies(benchmark::State& state) {
  EngineConfig config;
  config.dataDir = std::filesystem::temp_directory_path() / "fennec-bench";
  Engine engine(config);
  if (!engine.scenes().LoadSceneFile(WriteScene())) {
    state.SkipWithError("the scene did not load");
    return;
  }
  for (int i = 0; i < kWarmFrames; ++i) engine.Frame(kStep);
  bench::MeasureFramesAgainstBox2D(state, engine, kStep);
  state.counters["enemies"] = kEnemies;
}
BENCHMARK(BM_HundredEnemies)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fennec
