#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_access.h"
#include "platform/tween/tween_id.h"
#include "platform/tween/tween_sequence.h"

namespace fennec {

class Engine;
class Object;
struct Time;
struct TweenRecord;

// Runs every value tween and tween sequence, once per frame after the update pass and
// the timed sequences (SystemOrder::kTweens). Components reach it with
// engine().system<TweenSystem>(); Tween and TweenSequence are the handles it gives out.
//
// Records are pooled and reused, so starting tweens in steady play does not allocate once
// the pool has grown to the most tweens ever alive at once (callbacks that capture more
// than a couple of pointers are the exception: std::function stores them on the heap).
class TweenSystem final : public EngineSystem {
 public:
  explicit TweenSystem(Engine& engine);
  ~TweenSystem() override;

  // Settings for tweens made from now on.
  TweenClock defaultClock = TweenClock::RealTime;
  Ease defaultEase = Ease::OutQuad;

  // Moves the value behind `access` to `to` over `seconds` (0: on the first frame).
  Tween To(const TweenAccess& access, const TweenValue& to, float seconds);
  // Moves a plain float, vector or colour field of `owner` to `to`.
  template <class V>
  Tween To(Object& owner, V& value, const V& to, float seconds) {
    return To(FieldAccess(owner, value), TweenValue::Of(to), seconds);
  }
  // An empty sequence that ends quietly once `owner` (normally the component that made
  // it and whose callbacks it runs) is destroyed.
  TweenSequence CreateSequence(Object& owner);

  // Tweens and sequences still running, the tweens inside sequences included.
  size_t activeCount() const;

  void AfterUpdate(Engine& engine) override;

  // ---- used by the handles ----
  bool IsActive(TweenId id) const;
  void Kill(TweenId id, bool complete);
  void SetEase(TweenId id, Ease ease);
  void SetClock(TweenId id, TweenClock clock);
  void SetLink(TweenId id, Object& object);
  void SetOnStart(TweenId id, std::function<void()> callback);
  void SetOnComplete(TweenId id, std::function<void()> callback);
  void Append(TweenId sequence, TweenId tween, bool join);
  void AppendInterval(TweenId sequence, float seconds);
  void AppendCallback(TweenId sequence, std::function<void()> callback);
  float Duration(TweenId id) const;

 private:
  TweenRecord* Find(TweenId id) const;
  TweenRecord& Allocate(bool sequence);
  void Release(TweenRecord& r);
  bool Alive(const TweenRecord& r) const;
  void Begin(TweenRecord& r);
  // Each returns false when `r` ended (or was killed by a callback) on the way.
  bool AdvanceTween(TweenRecord& r, float dt);
  bool AdvanceSequence(TweenRecord& r, float dt);
  void Finish(TweenRecord& r);

  const Time& time_;
  std::vector<std::unique_ptr<TweenRecord>> records_;
  // Released records by kind, so that a sequence reuses a record whose step list has
  // grown before.
  std::vector<uint32_t> freeTweens_;
  std::vector<uint32_t> freeSequences_;
};

}  // namespace fennec
