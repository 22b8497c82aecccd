/*
 * Builds a timeline by forwarding each step to the system under the sequence's id, returning the
 * same handle for chaining. Without a system the calls do nothing and the duration is 0.
 */
#include "platform/tween/tween_sequence.h"

#include <utility>

#include "platform/tween/tween_system.h"

namespace fennec {

TweenSequence& TweenSequence::Append(const Tween& tween) {
  // An id is only a slot and generation in one system's pool, so a tween from another system could
  // match an unrelated record here.
  if (system_ != nullptr && tween.system() == system_) system_->Append(id_, tween.id(), false);
  return *this;
}

TweenSequence& TweenSequence::Join(const Tween& tween) {
  if (system_ != nullptr && tween.system() == system_) system_->Append(id_, tween.id(), true);
  return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
  if (system_ != nullptr) system_->AppendInterval(id_, seconds);
  return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
  if (system_ != nullptr) system_->AppendCallback(id_, std::move(callback));
  return *this;
}

TweenSequence& TweenSequence::SetClock(TweenClock clock) {
  if (system_ != nullptr) system_->SetClock(id_, clock);
  return *this;
}

TweenSequence& TweenSequence::OnComplete(std::function<void()> callback) {
  if (system_ != nullptr) system_->SetOnComplete(id_, std::move(callback));
  return *this;
}

float TweenSequence::duration() const { return system_ != nullptr ? system_->Duration(id_) : 0.0f; }

}  // namespace fennec
