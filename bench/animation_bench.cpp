/*
 * Measures whole engine frames under three kinds of animation load: state-machine animators,
 * looping skeletons and keyframed clips. BenchConfig writes a small content folder and points the
 * engine at it, each benchmark fills a fresh engine with objects, and the timed loop then advances
 * them by 1/60 s a frame. The animator and clip runs also read the allocation counter on either
 * side of the loop and report the mean per frame.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/animation/skeleton_animation.h"
#include "platform/core/engine.h"
#include "support/allocation_counter.h"

namespace {

// A content folder with one enemy-like controller (four states, parameters written
// every frame, an any-state death) and one skeleton.
std::filesystem::path AnimationContent() {
  const auto dir = std::filesystem::temp_directory_path() / "fennec-bench-animation";
  std::filesystem::create_directories(dir / "animators");
  std::filesystem::create_directories(dir / "skeletons");
  // Each temporary stream is destroyed, and so flushed and closed, at the end of its own
  // statement, so both files are complete before an engine is built on the folder. Opening them
  // truncates, so a rerun starts from the same content.
  std::ofstream(dir / "animators/Enemy.json") << R"({
    "parameters": [ {"name": "Speed", "type": "float"}, {"name": "Ground", "type": "bool", "default": true},
                    {"name": "Alive", "type": "bool", "default": true}, {"name": "Damaged", "type": "trigger"},
                    {"name": "MeleeAttack", "type": "bool"} ],
    "layers": [ { "states": [
      {"name": "Idle", "loop": true, "transitions": [ {"to": "Walk", "conditions": [{"parameter": "Speed", "greater": 0.1}]},
                                                     {"to": "Attack", "conditions": [{"parameter": "MeleeAttack"}]} ]},
      {"name": "Walk", "length": 0.8, "loop": true,
       "transitions": [ {"to": "Idle", "conditions": [{"parameter": "Speed", "less": 0.1}]} ]},
      {"name": "Attack", "length": 0.6, "transitions": [ {"to": "Idle", "exitTime": 1, "duration": 0.1} ]},
      {"name": "Hurt", "length": 0.3, "transitions": [ {"to": "Idle", "exitTime": 1} ]},
      {"name": "Dead", "length": 1} ],
      "anyState": [ {"to": "Hurt", "conditions": [{"parameter": "Damaged"}, {"parameter": "Alive"}]},
                    {"to": "Dead", "canTransitionToSelf": false, "conditions": [{"parameter": "Alive", "equals": false}]} ] } ]
  })";
  std::ofstream(dir / "skeletons/Robot.json") << R"({ "animations": [ {"name": "idle_1", "duration": 1} ] })";
  return dir;
}

fennec::EngineConfig BenchConfig() {
  fennec::EngineConfig c;
  c.contentDir = AnimationContent();
  c.dataDir = std::filesystem::temp_directory_path() / "fennec-bench";
  return c;
}

// One frame of `count` animators whose parameters change every frame, so that they
// keep taking transitions.
void BM_AnimatorFrame(benchmark::State& state) {
  fennec::Engine engine(BenchConfig());
  std::vector<fennec::Animator*> animators;
  for (int i = 0; i < state.range(0); ++i) {
    auto& a = engine.CreateObject("Enemy").AddComponent<fennec::Animator>();
    fennec::ReadContext ctx;
    fennec::AnimatorControllerAsset::Load(engine, "Enemy", a.controller, ctx);
    animators.push_back(&a);
  }
  int64_t frame = 0;
  // These frames run before the counter is read, so what they allocate stays out of the result.
  for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60);
  const size_t before = fennec::test::AllocationCount();
  for (auto _ : state) {
    ++frame;
    for (size_t i = 0; i < animators.size(); ++i) {
      fennec::Animator& a = *animators[i];
      // Speed flips every 20 frames, shifted by the animator's index: animator 0 gets 0 in frames
      // 20 to 39 and 1 in frames 40 to 59, while animator 20 gets the opposite. The two values lie
      // on either side of the 0.1 threshold between Idle and Walk.
      a.SetFloat("Speed", ((frame + static_cast<int64_t>(i)) / 20) % 2 == 0 ? 1.0f : 0.0f);
      a.SetBool("MeleeAttack", (frame + static_cast<int64_t>(i)) % 90 == 0);
      // Multiples of 90 are multiples of 45 too, so a frame that sets MeleeAttack also fires
      // Damaged. Alive is never written and keeps its default of true, so the condition for Dead
      // stays unmet.
      if ((frame + static_cast<int64_t>(i)) % 45 == 0) a.SetTrigger("Damaged");
    }
    engine.Frame(1.0 / 60);
  }
  state.counters["allocations_per_frame"] =
      benchmark::Counter(static_cast<double>(fennec::test::AllocationCount() - before) /
                         static_cast<double>(state.iterations()));
  // One item is one animator for one frame, which makes the rates of the three sizes comparable:
  // 50 iterations with 100 animators count as 5000 items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorFrame)->Arg(1)->Arg(100)->Arg(1000);

// One frame of `count` looping skeletons.
void BM_SkeletonFrame(benchmark::State& state) {
  fennec::Engine engine(BenchConfig());
  for (int i = 0; i < state.range(0); ++i) {
    auto& s = engine.CreateObject("Robot").AddComponent<fennec::SkeletonAnimation>();
    fennec::ReadContext ctx;
    // The data is loaded before SetAnimation asks for idle_1, the one animation written to
    // Robot.json.
    fennec::SkeletonDataAsset::Load(engine, "Robot", s.skeletonData, ctx);
    s.SetAnimation(0, "idle_1", true);
  }
  for (auto _ : state) engine.Frame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SkeletonFrame)->Arg(100);

// One frame of `count` looping clips, each moving its own object (position, rotation,
// scale) and switching a child on and off.
void BM_ClipFrame(benchmark::State& state) {
  fennec::Engine engine(BenchConfig());
  fennec::AnimationClip swing{"Swing", 1, true, {}};
  // Position and scale end on the values they start from, and the rotation ends a full turn on, so
  // the pose does not jump when the clip loops.
  swing.curves.push_back({"",
                          {{0, {0, 0, 0}}, {0.5f, {1, 1, 0}}, {1, {0, 0, 0}}},
                          {{0, {0, 0, 0}}, {1, {0, 0, 360}}},
                          {{0, {1, 1, 1}}, {0.5f, {1.5f, 1.5f, 1}}, {1, {1, 1, 1}}},
                          {}});
  // Shown from 0 and hidden from 0.5, so the child changes state twice in each loop.
  swing.curves.push_back({"Glow", {}, {}, {}, {{0, true}, {0.5f, false}}});
  for (int i = 0; i < state.range(0); ++i) {
    fennec::GameObject& o = engine.CreateObject("Lantern");
    // The object stays inactive until its child, clips and clip name are in place, so activating
    // it below finds everything set.
    o.SetActive(false);
    engine.CreateObject("Glow").SetParent(&o);
    auto& a = o.AddComponent<fennec::Animation>();
    a.clips = {swing};
    a.clip = "Swing";
    o.SetActive(true);
  }
  for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60);
  const size_t before = fennec::test::AllocationCount();
  for (auto _ : state) engine.Frame(1.0 / 60);
  state.counters["allocations_per_frame"] =
      benchmark::Counter(static_cast<double>(fennec::test::AllocationCount() - before) /
                         static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ClipFrame)->Arg(100);

}  // namespace
