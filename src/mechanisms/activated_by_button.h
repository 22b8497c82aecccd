#pragma once

#include <vector>

#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

class ActivateButton;
class Camera2DFollow;

// Something that appears once all its pressure plates are down: the camera looks at it
// for 2 s and comes back, and it plays its animation (or wakes its animator). With no
// plates it never shows.
class ActivatedByButton : public Component {
 public:
  // How long the camera looks at it, seconds.
  static constexpr float kLook = 2;

  std::vector<Ref<ActivateButton>> Activators;  // level data
  bool isOpen = false;                          // shown
  bool canOpen = false;                         // every plate is down
  Ref<Camera2DFollow> cameraFollow;             // start: the follower on "MainCamera"
  Ref<GameObject> mainCamera;                   // start: "MainCamera"
  Vector3 mainCameraPos;                        // the camera's place before it looked here

  void Start() override;
  void Update() override;

 private:
  Sequence LookBack();
};

}  // namespace fennec
