#pragma once

#include <functional>

#include "platform/tween/ease.h"
#include "platform/tween/tween_handle.h"
#include "platform/tween/tween_id.h"

namespace fennec {

class Object;
class TweenSystem;

// A handle to one value tween started by TweenSystem::To (or a helper such as
// TweenPositionX); Kill(true) jumps to the end value and calls back. The setters are
// meant for the moment the tween is made:
//   TweenLocalPositionX(panel, 0, 0.25f).SetEase(Ease::OutCirc).OnComplete([this] { ... });
// A tween begins on the frame after it was made: it then takes the value it finds as its
// start, and reaches its end value exactly when its duration has passed.
class Tween final : public TweenHandle {
 public:
  Tween() = default;
  Tween(TweenSystem* system, TweenId id) : TweenHandle(system, id) {}

  Tween& SetEase(Ease ease);
  Tween& SetClock(TweenClock clock);
  // Ends the tween quietly (no callback) once `object` is destroyed, as when its target
  // is: link it to the component whose callbacks it runs.
  Tween& SetLink(Object& object);
  // Called when the tween takes its start value.
  Tween& OnStart(std::function<void()> callback);
  // Called once the end value is set, unless the tween was killed first.
  Tween& OnComplete(std::function<void()> callback);
};

}  // namespace fennec
