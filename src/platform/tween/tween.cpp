/*
 * Forwards each setter to the system under the handle's id and returns the same handle, so calls
 * can be chained. A default-made handle has no system and ignores them; the system's own lookup
 * ignores an ended id.
 */
#include "platform/tween/tween.h"

#include <utility>

#include "platform/tween/tween_system.h"

namespace fennec {

Tween& Tween::SetEase(Ease ease) {
  if (system_ != nullptr) system_->SetEase(id_, ease);
  return *this;
}

Tween& Tween::SetClock(TweenClock clock) {
  if (system_ != nullptr) system_->SetClock(id_, clock);
  return *this;
}

Tween& Tween::SetLink(Object& object) {
  if (system_ != nullptr) system_->SetLink(id_, object);
  return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
  if (system_ != nullptr) system_->SetOnStart(id_, std::move(callback));
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (system_ != nullptr) system_->SetOnComplete(id_, std::move(callback));
  return *this;
}

}  // namespace fennec
