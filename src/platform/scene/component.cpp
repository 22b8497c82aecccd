/*
 * Connects a component to its object and, through it, to the engine, clock and scheduler.
 * Everything here but the destructor goes through `gameObject_`, so it works only once the
 * component is attached.
 */
#include "platform/scene/component.h"

#include "platform/core/engine.h"
#include "platform/scene/game_object.h"

namespace fennec {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
Engine& Component::engine() const { return gameObject_->engine(); }
const Time& Component::time() const { return gameObject_->engine().time(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Set before the engine is told, so hooks that run from the call already see the new state.
  enabled_ = enabled;
  // On an inactive object only the flag changes, and no enable or disable notice goes out.
  if (!gameObject_->activeInHierarchy()) return;
  if (enabled) {
    gameObject_->engine().OnComponentEnabled(*this);
  } else {
    gameObject_->engine().OnComponentDisabled(*this, /*objectDeactivating=*/false);
  }
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

SequenceHandle Component::StartSequence(Sequence sequence) {
  // A component on an inactive object cannot run sequences: they would never be
  // stopped by its deactivation.
  if (!gameObject_->activeInHierarchy() || destroyQueued_) return {};
  return gameObject_->engine().scheduler().Start(*this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle handle) { gameObject_->engine().scheduler().Stop(handle); }

void Component::StopAllSequences() { gameObject_->engine().scheduler().StopAll(*this); }

}  // namespace fennec
