#pragma once

#include "platform/tween/tween_id.h"

namespace fennec {

class TweenSystem;

// What Tween and TweenSequence have in common: which running record they name, and the
// calls that work on either. Copies name the same record; once it has ended every call
// does nothing.
class TweenHandle {
 public:
  // Stops where it is, without the completion callback; with `complete`, it first runs
  // to its end (values, callbacks) and then calls back.
  void Kill(bool complete = false);
  // Still to run or running.
  bool active() const;

  TweenSystem* system() const { return system_; }
  TweenId id() const { return id_; }

 protected:
  TweenHandle() = default;
  TweenHandle(TweenSystem* system, TweenId id) : system_(system), id_(id) {}

  TweenSystem* system_ = nullptr;
  TweenId id_;
};

}  // namespace fennec
