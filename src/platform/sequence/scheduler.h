#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/component.h"
#include "platform/sequence/sequence.h"

namespace fennec {

struct Time;

// One started sequence: its root coroutine, its owner and what it waits for.
struct SequenceRun {
  Scheduler* scheduler = nullptr;
  Component* owner = nullptr;
  uint64_t id = 0;
  Sequence root;
  std::coroutine_handle<> resumePoint;  // the innermost suspended coroutine
  Wait* wait = nullptr;                 // what resumePoint waits for
  bool executing = false;
  bool finished = false;
  bool stopped = false;
};

// Runs the timed sequences of every component. The engine calls ResumeAfterFixedStep
// after each physics step and ResumeAfterUpdate after the update pass; each resumes
// the sequences whose waits are ready, in the order they were started.
class Scheduler {
 public:
  explicit Scheduler(const Time& time) : time_(time) {}
  ~Scheduler();

  SequenceHandle Start(Component& owner, Sequence sequence);
  void Stop(SequenceHandle handle);
  void StopAll(const Component& owner);

  void ResumeAfterFixedStep() { Resume(Wait::Phase::AfterFixedStep); }
  void ResumeAfterUpdate() { Resume(Wait::Phase::AfterUpdate); }

  // Clocks the waits compare against.
  const Time& time() const { return time_; }
  int64_t fixedStepCount() const { return fixedSteps_; }
  void CountFixedStep() { ++fixedSteps_; }

  size_t runningCount() const;
  bool IsRunning(SequenceHandle handle) const;

  // Called by Wait::await_suspend.
  void Suspend(SequenceRun& run, std::coroutine_handle<> at, Wait& wait);

 private:
  void Resume(Wait::Phase phase);
  void Step(SequenceRun& run, std::coroutine_handle<> h);
  void Kill(SequenceRun& run);
  void Recycle(SequenceRun& run);
  void Compact();

  const Time& time_;
  int64_t fixedSteps_ = 0;
  uint64_t nextId_ = 1;
  std::vector<SequenceRun*> runs_;  // in start order; finished ones are compacted away
  std::vector<std::unique_ptr<SequenceRun>> storage_;
  std::vector<SequenceRun*> free_;
  bool dirty_ = false;
};

}  // namespace fennec
