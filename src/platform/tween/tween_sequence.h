#pragma once

#include <functional>

#include "platform/tween/tween.h"
#include "platform/tween/tween_handle.h"
#include "platform/tween/tween_id.h"

namespace fennec {

class TweenSystem;

// A handle to a timeline of tweens, pauses and callbacks made by
// TweenSystem::CreateSequence. Steps are laid end to end by Append, AppendInterval and
// AppendCallback; Join starts a tween together with the step appended last.
//   tweens.CreateSequence(*this)
//       .Append(TweenPositionY(root, bottomY, 0.7f).SetEase(Ease::Linear))
//       .AppendInterval(0.4f)
//       .Append(TweenPositionX(root, endX, 2).SetEase(Ease::Linear))
//       .AppendCallback([this] { TurnAbout(); });
// The sequence's own time runs linearly on its clock (the tweens' clocks are not used);
// each tween takes its start value when its step begins. A sequence begins on the frame
// after it was made. When the sequence's owner, or the target of one of its tweens, is
// destroyed, the whole sequence ends quietly. Kill stops its tweens where they are;
// Kill(true) runs every step left, in order, at once.
class TweenSequence final : public TweenHandle {
 public:
  TweenSequence() = default;
  TweenSequence(TweenSystem* system, TweenId id) : TweenHandle(system, id) {}

  // Takes `tween` out of the independent run; it plays once the steps before it end.
  TweenSequence& Append(const Tween& tween);
  // Plays `tween` from the start of the step appended last.
  TweenSequence& Join(const Tween& tween);
  TweenSequence& AppendInterval(float seconds);
  TweenSequence& AppendCallback(std::function<void()> callback);

  TweenSequence& SetClock(TweenClock clock);
  TweenSequence& OnComplete(std::function<void()> callback);

  // The length of the steps laid so far, in seconds.
  float duration() const;
};

}  // namespace fennec
