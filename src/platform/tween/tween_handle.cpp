/*
 * Passes the calls on by id; a handle without a system ignores Kill and reads as inactive.
 */
#include "platform/tween/tween_handle.h"

#include "platform/tween/tween_system.h"

namespace fennec {

void TweenHandle::Kill(bool complete) {
  if (system_ != nullptr) system_->Kill(id_, complete);
}

bool TweenHandle::active() const { return system_ != nullptr && system_->IsActive(id_); }

}  // namespace fennec
