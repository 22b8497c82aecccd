/*
 * Runs tweens and sequences out of one pool of records. To and CreateSequence take a record and
 * hand out its slot and generation; AfterUpdate advances the free-standing records each frame, and
 * a sequence advances its own tweens from its own time. Callbacks may end or create records, so
 * code that goes on after one checks the generation or looks the id up again. The pool holds
 * pointers, so a reference to a record stays good while the pool grows.
 */
#include "platform/tween/tween_system.h"

#include <algorithm>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace fennec {

// One step of a sequence: a tween, or a callback (an interval needs no step of its own).
struct TweenStep {
  float at = 0;  // seconds from the sequence's start
  TweenId tween;
  std::function<void()> callback;
  bool done = false;
};

// A pooled tween or sequence. A record is in use from Allocate to Release; Release bumps
// its generation so that every handle to it reads as ended.
struct TweenRecord {
  uint32_t slot = 0;
  // Raised by both Allocate and Release: a slot's first use is 1, freeing makes it 2, the next use
  // 3, so a handle holding 1 no longer matches.
  uint32_t generation = 0;
  bool inUse = false;
  bool isSequence = false;
  bool started = false;  // the start value is taken (tweens)
  bool hasLink = false;
  TweenId parent;  // the sequence that plays this tween, if any
  int64_t madeOnFrame = 0;
  TweenAccess access;
  TweenValue from;
  TweenValue to;
  // For a sequence this is the end of the timeline laid so far, and it grows with each step.
  float duration = 0;  // seconds
  float elapsed = 0;   // seconds
  Ease ease = Ease::OutQuad;
  TweenClock clock = TweenClock::RealTime;
  Ref<Object> link;
  std::function<void()> onStart;
  std::function<void()> onComplete;
  std::vector<TweenStep> steps;  // sequences
  float lastStepAt = 0;          // where the step appended last begins (for Join)

  TweenId id() const { return {slot, generation}; }
};

namespace {

const bool kRegistered = RegisterSystem<TweenSystem>(SystemOrder::kTweens);

bool StillSame(const TweenRecord& r, uint32_t generation) { return r.inUse && r.generation == generation; }

void Apply(TweenRecord& r, float fraction) {
  r.access.set(r.access.target, TweenValue::Lerp(r.from, r.to, Evaluate(r.ease, fraction)));
}

// Runs a callback once; the record may be released or reused while it runs.
void Call(std::function<void()>& slot) {
  if (!slot) return;
  // Moved out before the call, because releasing the record clears this slot and would otherwise
  // destroy the function while it runs.
  std::function<void()> fn = std::move(slot);
  slot = nullptr;
  fn();
}

}  // namespace

TweenSystem::TweenSystem(Engine& engine) : time_(engine.time()) {}
TweenSystem::~TweenSystem() = default;

TweenRecord& TweenSystem::Allocate(bool sequence) {
  // Sequences have their own free list, so the step capacity kept by Release goes to a record that
  // will use it.
  std::vector<uint32_t>& free = sequence ? freeSequences_ : freeTweens_;
  TweenRecord* r;
  if (!free.empty()) {
    r = records_[free.back()].get();
    free.pop_back();
  } else {
    records_.push_back(std::make_unique<TweenRecord>());
    r = records_.back().get();
    r->slot = static_cast<uint32_t>(records_.size() - 1);
  }
  ++r->generation;
  r->inUse = true;
  r->isSequence = sequence;
  r->madeOnFrame = time_.frameCount;
  r->clock = defaultClock;
  r->ease = defaultEase;
  return *r;
}

void TweenSystem::Release(TweenRecord& r) {
  if (!r.inUse) return;
  // Taken before the generation changes, since the children name their parent by the old id.
  const TweenId self = r.id();
  r.inUse = false;
  ++r.generation;
  for (const TweenStep& step : r.steps) {
    if (TweenRecord* child = Find(step.tween); child != nullptr && child->parent == self) Release(*child);
  }
  r.started = r.hasLink = false;
  r.parent = {};
  r.access = {};
  r.from = r.to = {};
  r.duration = r.elapsed = r.lastStepAt = 0;
  r.link.Reset();
  r.onStart = nullptr;
  r.onComplete = nullptr;
  r.steps.clear();  // keeps its capacity for the next sequence
  (r.isSequence ? freeSequences_ : freeTweens_).push_back(r.slot);
  r.isSequence = false;
}

TweenRecord* TweenSystem::Find(TweenId id) const {
  if (id.generation == 0 || id.slot >= records_.size()) return nullptr;
  TweenRecord* r = records_[id.slot].get();
  return StillSame(*r, id.generation) ? r : nullptr;
}

bool TweenSystem::Alive(const TweenRecord& r) const {
  // An empty link alone does not tell a record that was never linked from one whose object is
  // gone; hasLink does.
  if (r.hasLink && r.link.get() == nullptr) return false;
  return r.isSequence || r.access.owner.get() != nullptr;
}

Tween TweenSystem::To(const TweenAccess& access, const TweenValue& to, float seconds) {
  TweenRecord& r = Allocate(false);
  r.access = access;
  r.to = to;
  r.duration = std::max(0.0f, seconds);
  if (access.get == nullptr || access.set == nullptr) {
    log::Error("a tween was started without a way to read and write its value");
    r.access.owner.Reset();  // it ends quietly on its first frame
  }
  return {this, r.id()};
}

TweenSequence TweenSystem::CreateSequence(Object& owner) {
  TweenRecord& r = Allocate(true);
  r.hasLink = true;
  r.link.Reset(&owner);
  return {this, r.id()};
}

size_t TweenSystem::activeCount() const {
  return static_cast<size_t>(
      std::count_if(records_.begin(), records_.end(), [](const auto& r) { return r->inUse; }));
}

// ---- running ----

void TweenSystem::AfterUpdate(Engine&) {
  // Records made during this pass (by callbacks) wait for the next frame; the count is
  // taken first so that a growing pool is not walked twice.
  const size_t count = records_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenRecord& r = *records_[i];
    // Tweens in a sequence are skipped because the sequence moves them. A record made on frame 10
    // first runs on frame 11, even if it reuses a slot further along in this pass.
    if (!r.inUse || r.parent.generation != 0 || r.madeOnFrame >= time_.frameCount) continue;
    const float dt = r.clock == TweenClock::RealTime ? time_.unscaledDeltaTime : time_.deltaTime;
    if (r.isSequence)
      AdvanceSequence(r, dt);
    else
      AdvanceTween(r, dt);
  }
}

void TweenSystem::Begin(TweenRecord& r) {
  r.started = true;
  // Read before onStart runs, so a change the callback makes to the value does not become the
  // start.
  r.from = r.access.get(r.access.target);
  Call(r.onStart);
}

void TweenSystem::Finish(TweenRecord& r) {
  if (!r.isSequence) r.access.set(r.access.target, r.to);
  // Release clears the callback, so it is taken out first. Releasing before the call means the
  // handle already reads as ended inside it, and the slot can be reused there.
  std::function<void()> done = std::move(r.onComplete);
  Release(r);
  if (done) done();
}

bool TweenSystem::AdvanceTween(TweenRecord& r, float dt) {
  const uint32_t generation = r.generation;
  if (!Alive(r)) {
    Release(r);
    return false;
  }
  if (!r.started) {
    Begin(r);
    if (!StillSame(r, generation)) return false;
  }
  r.elapsed += dt;
  // Also keeps the division below from seeing a zero duration. With 0.25 s and steps of 0.1 s, the
  // fractions are 0.4 and 0.8, and the third frame finishes.
  if (r.elapsed >= r.duration) {
    Finish(r);
    return false;
  }
  Apply(r, r.elapsed / r.duration);
  return true;
}

bool TweenSystem::AdvanceSequence(TweenRecord& seq, float dt) {
  const uint32_t generation = seq.generation;
  if (!Alive(seq)) {
    Release(seq);
    return false;
  }
  seq.elapsed += dt;
  const float now = seq.elapsed;
  bool allDone = true;
  // By index, re-reading the step after every callback: a callback may append steps or
  // end the sequence.
  for (size_t k = 0; k < seq.steps.size(); ++k) {
    if (seq.steps[k].done) continue;
    if (now < seq.steps[k].at) {
      allDone = false;
      continue;
    }
    const TweenId childId = seq.steps[k].tween;
    if (childId.generation == 0) {
      // Marked before the call, so a callback that completes its own sequence does not run this
      // step again.
      seq.steps[k].done = true;
      Call(seq.steps[k].callback);
      if (!StillSame(seq, generation)) return false;
      continue;
    }
    TweenRecord* child = Find(childId);
    if (child == nullptr) {  // killed on its own: the timeline goes on without it
      seq.steps[k].done = true;
      continue;
    }
    if (!Alive(*child)) {
      Release(seq);
      return false;
    }
    if (!child->started) {
      Begin(*child);
      if (!StillSame(seq, generation)) return false;
      // onStart may have killed just this tween while the sequence lives on.
      child = Find(childId);
      if (child == nullptr) {
        seq.steps[k].done = true;
        continue;
      }
    }
    // Derived from the sequence's time instead of summed, so overshoot carries over: a step at 0.7
    // s reached at 0.75 s starts 0.05 s in.
    child->elapsed = now - seq.steps[k].at;
    if (child->elapsed >= child->duration) {
      seq.steps[k].done = true;
      Finish(*child);
      if (!StillSame(seq, generation)) return false;
    } else {
      Apply(*child, child->elapsed / child->duration);
      allDone = false;
    }
  }
  // An interval at the end has no step, so the duration must be checked too: a 0.7 s tween and a
  // 0.4 s interval end at 1.1 s.
  if (allDone && now >= seq.duration) {
    Finish(seq);
    return false;
  }
  return true;
}

// ---- the handles' calls ----

bool TweenSystem::IsActive(TweenId id) const { return Find(id) != nullptr; }

void TweenSystem::Kill(TweenId id, bool complete) {
  TweenRecord* r = Find(id);
  if (r == nullptr) return;
  if (!complete) {
    Release(*r);
    return;
  }
  // The extra second puts the time past the end whatever the rounding, so each step already laid
  // is due. The advance normally finishes the record itself; Finish below is for one still in use,
  // as when a callback has lengthened the timeline.
  if (r->isSequence) {
    // Everything left happens at once, in order.
    AdvanceSequence(*r, std::max(0.0f, r->duration - r->elapsed) + 1.0f);
    r = Find(id);
    if (r != nullptr) Finish(*r);
    return;
  }
  if (!Alive(*r)) {
    Release(*r);
    return;
  }
  // A tween completed before its first frame still gets its onStart call, which may itself end the
  // tween.
  if (!r->started) {
    Begin(*r);
    r = Find(id);
    if (r == nullptr) return;
  }
  Finish(*r);
}

void TweenSystem::SetEase(TweenId id, Ease ease) {
  if (TweenRecord* r = Find(id)) r->ease = ease;
}

void TweenSystem::SetClock(TweenId id, TweenClock clock) {
  if (TweenRecord* r = Find(id)) r->clock = clock;
}

void TweenSystem::SetLink(TweenId id, Object& object) {
  if (TweenRecord* r = Find(id)) {
    r->hasLink = true;
    r->link.Reset(&object);
  }
}

void TweenSystem::SetOnStart(TweenId id, std::function<void()> callback) {
  if (TweenRecord* r = Find(id)) r->onStart = std::move(callback);
}

void TweenSystem::SetOnComplete(TweenId id, std::function<void()> callback) {
  if (TweenRecord* r = Find(id)) r->onComplete = std::move(callback);
}

void TweenSystem::Append(TweenId sequence, TweenId tween, bool join) {
  TweenRecord* s = Find(sequence);
  TweenRecord* t = Find(tween);
  if (s == nullptr || t == nullptr) return;
  if (!s->isSequence || t->isSequence || t->parent.generation != 0) {
    log::Error("only a free-standing tween can join a sequence");
    return;
  }
  // From here on AfterUpdate passes the tween over. Progress it had made is dropped, and it takes
  // a new start value when its step begins.
  t->parent = sequence;
  t->started = false;
  t->elapsed = 0;
  // After a 0.7 s tween and a 0.4 s interval, Append starts at 1.1 s but Join at 0.7 s, where the
  // interval began. A 2 s tween joined there moves the end to 2.7 s.
  const float at = join ? s->lastStepAt : s->duration;
  s->steps.push_back({at, tween, {}, false});
  s->lastStepAt = at;
  s->duration = std::max(s->duration, at + t->duration);
}

void TweenSystem::AppendInterval(TweenId sequence, float seconds) {
  TweenRecord* s = Find(sequence);
  if (s == nullptr || !s->isSequence) return;
  s->lastStepAt = s->duration;
  s->duration += std::max(0.0f, seconds);
}

void TweenSystem::AppendCallback(TweenId sequence, std::function<void()> callback) {
  TweenRecord* s = Find(sequence);
  if (s == nullptr || !s->isSequence) return;
  // A callback takes no time, so a step appended next has the same start; the order of the list
  // still runs the callback first.
  s->lastStepAt = s->duration;
  s->steps.push_back({s->duration, {}, std::move(callback), false});
}

float TweenSystem::Duration(TweenId id) const {
  const TweenRecord* r = Find(id);
  return r != nullptr ? r->duration : 0.0f;
}

}  // namespace fennec
