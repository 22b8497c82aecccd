#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

// The follow behaviour on "MainCamera". So far the point it follows, which the hero's
// respawn and the spring pads point elsewhere and back, and its switch, which the
// respawn turns off while it places the camera itself. The smoothing and look-ahead come
// with the camera's own work.
class Camera2DFollow : public Component {
 public:
  Ref<GameObject> target;  // the followed point, normally the hero's child "ObjectForCamera"
};

}  // namespace fennec
