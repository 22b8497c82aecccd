/*
 * Runs coroutines in pooled frames, with one SequenceRun for each started sequence. Start resumes
 * the coroutine at once; at a co_await on a Wait, Suspend records where to go on and what to wait
 * for, and control falls back into Step. Resume then polls the waits of one phase and steps the
 * ready ones. A run that ends or is stopped goes through Kill, which frees its frames, and its
 * record stays in runs_ until Compact puts it on the free list.
 */
#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <new>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/scene/component.h"
#include "platform/sequence/scheduler.h"

namespace fennec {
namespace {

// Frames of coroutines come in a handful of sizes; keep freed ones per 64-byte class.
class FramePool {
 public:
  static constexpr std::size_t kGranule = 64;
  static constexpr std::size_t kClasses = 32;  // up to 2 KiB; larger frames use the heap

  void* Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (FreeBlock* b = free_[c]) {
      free_[c] = b->next;
      return b;
    }
    return ::operator new((c + 1) * kGranule);
  }
  // The size must be the one Allocate was given, or the block lands in the wrong class.
  void Release(void* p, std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
      ::operator delete(p);
      return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = free_[c];
    free_[c] = b;
  }
  ~FramePool() {
    for (FreeBlock* b : free_) {
      while (b != nullptr) {
        FreeBlock* next = b->next;
        ::operator delete(b);
        b = next;
      }
    }
  }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  // Rounds up to a class counted from 0: 64 bytes give 0, 65 give 1, 2048 give 31, and 2049 give
  // 32, which is past the pool.
  static std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }
  std::array<FreeBlock*, kClasses> free_{};
};

FramePool& Pool() {
  static FramePool pool;
  return pool;
}

constexpr double kClockSlack = 1e-9;  // absorbs the rounding of summed frame times

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) { return Pool().Allocate(size); }
void Sequence::promise_type::operator delete(void* p, std::size_t size) { Pool().Release(p, size); }

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  // A child that ends hands control straight to the sequence awaiting it; only a root marks the
  // run finished here.
  if (p.continuation) return p.continuation;
  if (p.run != nullptr) p.run->finished = true;
  return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    log::Error("a timed sequence ended with an exception: %s", e.what());
  } catch (...) {
    log::Error("a timed sequence ended with an unknown exception");
  }
  if (run != nullptr) run->finished = true;
}

void Wait::await_suspend(std::coroutine_handle<> h) noexcept { run_->scheduler->Suspend(*run_, h, *this); }

double TimedWait::Clock(const Scheduler& s) const {
  return realTime_ ? s.time().unscaledTime : s.time().time;
}

void TimedWait::Begin(const Scheduler& s) {
  until_ = Clock(s) + seconds_;
  frame_ = s.time().frameCount;
}

bool TimedWait::Ready(const Scheduler& s) {
  // The frame test makes a wait of 0 seconds last until a later frame. The slack lets ten steps of
  // 0.1, which sum to 0.9999999999999999, end a wait due at 1.0.
  return s.time().frameCount > frame_ && Clock(s) + kClockSlack >= until_;
}

void NextFrame::Begin(const Scheduler& s) { frame_ = s.time().frameCount; }
bool NextFrame::Ready(const Scheduler& s) { return s.time().frameCount > frame_; }

void NextFixedStep::Begin(const Scheduler& s) { step_ = s.fixedStepCount(); }
// A wait begun at count 7 is ready at 8, so CountFixedStep must run before ResumeAfterFixedStep
// for the step to be seen.
bool NextFixedStep::Ready(const Scheduler& s) { return s.fixedStepCount() > step_; }

Scheduler::~Scheduler() {
  for (SequenceRun* r : runs_) r->root = Sequence();
}

// Runs the sequence up to its first wait before returning; if it ends before that, the handle is
// empty.
SequenceHandle Scheduler::Start(Component& owner, Sequence sequence) {
  if (!sequence.valid()) return {};
  SequenceRun* run;
  if (!free_.empty()) {
    run = free_.back();
    free_.pop_back();
  } else {
    storage_.push_back(std::make_unique<SequenceRun>());
    run = storage_.back().get();
  }
  *run = SequenceRun{};
  run->scheduler = this;
  run->owner = &owner;
  run->id = nextId_++;
  run->root = std::move(sequence);
  // Must come before the first Step, since await_transform copies this pointer into each wait.
  run->root.handle_.promise().run = run;
  runs_.push_back(run);
  ++owner.runningSequences_;
  const SequenceHandle handle{run->id};
  Step(*run, run->root.handle_);
  return run->finished || run->stopped ? SequenceHandle{} : handle;
}

void Scheduler::Suspend(SequenceRun& run, std::coroutine_handle<> at, Wait& wait) {
  run.resumePoint = at;
  run.wait = &wait;
  wait.Begin(*this);
}

void Scheduler::Step(SequenceRun& run, std::coroutine_handle<> h) {
  run.wait = nullptr;
  run.executing = true;
  h.resume();
  run.executing = false;
  if (run.finished || run.stopped) Kill(run);
}

void Scheduler::Kill(SequenceRun& run) {
  if (run.root.valid() == false && run.owner == nullptr) return;
  if (run.executing) {
    // It is on the stack right now; Step finishes the job once it suspends.
    run.stopped = true;
    return;
  }
  run.root = Sequence();  // destroys the frames of the root and of any awaited child
  if (run.owner != nullptr) --run.owner->runningSequences_;
  run.owner = nullptr;
  run.wait = nullptr;
  // The run is only marked here, not removed, because StopAll or Resume may be walking runs_.
  run.finished = true;
  dirty_ = true;
}

// Ids are not reused, so an old handle cannot stop a later run that took over the same record.
void Scheduler::Stop(SequenceHandle handle) {
  if (!handle) return;
  for (SequenceRun* r : runs_) {
    if (r->id == handle.id && !r->finished) {
      Kill(*r);
      return;
    }
  }
}

void Scheduler::StopAll(const Component& owner) {
  if (owner.runningSequences_ == 0) return;
  for (SequenceRun* r : runs_) {
    if (r->owner == &owner && !r->finished) Kill(*r);
  }
}

bool Scheduler::IsRunning(SequenceHandle handle) const {
  if (!handle) return false;
  for (const SequenceRun* r : runs_) {
    if (r->id == handle.id) return !r->finished && !r->stopped;
  }
  return false;
}

size_t Scheduler::runningCount() const {
  return static_cast<size_t>(std::count_if(runs_.begin(), runs_.end(),
                                           [](const SequenceRun* r) { return !r->finished && !r->stopped; }));
}

void Scheduler::Resume(Wait::Phase phase) {
  // Sequences started while this pass runs wait for the next one.
  const size_t count = runs_.size();
  // Goes by index because a step may start a sequence, and its push_back can move the array.
  for (size_t i = 0; i < count; ++i) {
    SequenceRun& run = *runs_[i];
    if (run.finished || run.stopped || run.wait == nullptr) continue;
    if (run.wait->phase() != phase || !run.wait->Ready(*this)) continue;
    Step(run, run.resumePoint);
  }
  Compact();
}

void Scheduler::Compact() {
  if (!dirty_) return;
  dirty_ = false;
  // In place and in order (std::stable_partition would allocate a buffer).
  size_t kept = 0;
  // With A, a finished B, and C, C moves to slot 1 and B to free_. kept never passes the slot
  // being read, so no unread entry is overwritten.
  for (SequenceRun* r : runs_) {
    if (r->finished)
      free_.push_back(r);
    else
      runs_[kept++] = r;
  }
  runs_.resize(kept);
}

}  // namespace fennec
