#pragma once

#include "platform/sequence/sequence.h"
#include "platform/tween/tween_handle.h"
#include "platform/tween/tween_system.h"

namespace fennec {

// Resumes a timed sequence once a tween or a tween sequence has ended, completed or
// killed, checked after each update pass:
//   co_await WaitForTween(TweenPositionX(root, x, 4));
// Tweens run after that check, so the sequence goes on in the frame after the tween's
// last step.
class WaitForTween final : public Wait {
 public:
  explicit WaitForTween(const TweenHandle& tween) : system_(tween.system()), id_(tween.id()) {}
  bool Ready(const Scheduler&) override { return system_ == nullptr || !system_->IsActive(id_); }

 private:
  TweenSystem* system_;
  TweenId id_;
};

}  // namespace fennec
