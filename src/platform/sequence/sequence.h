#pragma once

// Timed sequences: C++20 coroutines run by the engine's Scheduler.
//
//   Sequence BasicStats::WaitImmortalTime() {
//     Immortal = true;
//     co_await WaitForSeconds(ImmortalTime);
//     Immortal = false;
//   }
//   ...
//   StartSequence(WaitImmortalTime());
//
// A sequence belongs to the component that starts it (Component::StartSequence) and
// never outlives it: deactivating or destroying the owner's object, or stopping the
// sequence, destroys its coroutine frame at its current wait, so the code after that
// wait never runs. A sequence may co_await another Sequence, which then runs as part
// of it. Waits are checked at fixed points of the frame (docs/architecture.md).

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace fennec {

class Scheduler;
struct SequenceRun;

// What a suspended sequence waits for. Awaitables derive from this; the scheduler keeps
// a pointer to the one a sequence is suspended on (it lives in the coroutine frame).
class Wait {
 public:
  enum class Phase { AfterUpdate, AfterFixedStep };
  virtual Phase phase() const { return Phase::AfterUpdate; }
  // Called at each check of its phase; true resumes the sequence.
  virtual bool Ready(const Scheduler& scheduler) = 0;
  // Called once when the sequence suspends on it.
  virtual void Begin(const Scheduler& /*scheduler*/) {}

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) noexcept;
  void await_resume() const noexcept {}

  virtual ~Wait() = default;

 private:
  friend class Sequence;
  SequenceRun* run_ = nullptr;
};

class Sequence {
 public:
  struct promise_type {
    SequenceRun* run = nullptr;
    std::coroutine_handle<> continuation;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Every wait a sequence reaches goes through here, so it learns its run.
    template <class W>
      requires std::is_base_of_v<Wait, std::remove_reference_t<W>>
    W&& await_transform(W&& wait) {
      wait.run_ = run;
      return std::forward<W>(wait);
    }
    Sequence&& await_transform(Sequence&& child) { return std::move(child); }

    // Coroutine frames come from a pool of size classes, so starting sequences in
    // steady play does not reach the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a sequence runs it inside the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    handle_.promise().run = parent.promise().run;
    handle_.promise().continuation = parent;
    return handle_;
  }
  void await_resume() const noexcept {}

 private:
  friend class Scheduler;
  explicit Sequence(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Resumes `seconds` after it began, on the first frame at or after that moment and
// never in the frame it began, by the game clock or the real one.
class TimedWait : public Wait {
 public:
  void Begin(const Scheduler& s) override;
  bool Ready(const Scheduler& s) override;

 protected:
  TimedWait(double seconds, bool realTime) : seconds_(seconds), realTime_(realTime) {}

 private:
  double Clock(const Scheduler& s) const;
  double seconds_;
  bool realTime_;
  double until_ = 0;
  int64_t frame_ = 0;
};

// Game time: scaled, and never ending while the time scale is 0.
class WaitForSeconds final : public TimedWait {
 public:
  explicit WaitForSeconds(double seconds) : TimedWait(seconds, false) {}
};

// Real time: it runs on while the time scale is 0.
class WaitForSecondsRealtime final : public TimedWait {
 public:
  explicit WaitForSecondsRealtime(double seconds) : TimedWait(seconds, true) {}
};

// Resumes after the update pass of the next frame.
class NextFrame final : public Wait {
 public:
  void Begin(const Scheduler& s) override;
  bool Ready(const Scheduler& s) override;

 private:
  int64_t frame_ = 0;
};

// Resumes after the next physics step (and its contact callbacks).
class NextFixedStep final : public Wait {
 public:
  Phase phase() const override { return Phase::AfterFixedStep; }
  void Begin(const Scheduler& s) override;
  bool Ready(const Scheduler& s) override;

 private:
  int64_t step_ = 0;
};

// Resumes after an update pass in which `condition()` holds, checked once per frame.
template <class F>
class WaitUntil final : public Wait {
 public:
  explicit WaitUntil(F condition) : condition_(std::move(condition)) {}
  bool Ready(const Scheduler&) override { return condition_(); }

 private:
  F condition_;
};

}  // namespace fennec
