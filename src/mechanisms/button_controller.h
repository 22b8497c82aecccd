#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

class ActivateButton;

// A pushable stone. Once its pressure plate is down (or at once, with none assigned)
// it locks where it stands (x and rotation held, it may still fall) and its marker
// `ps` lights up. Its Id keys the place a checkpoint saved it at; a reloaded level puts
// it back there.
class ButtonController : public Component {
 public:
  // The body constraints of a locked stone: x position and rotation frozen.
  static constexpr int32_t kLocked = 5;

  Ref<ActivateButton> Activators;  // level data: its plate, optional
  bool isOpen = false;             // locked
  bool canOpen = false;            // no plate, or the plate is down
  Ref<GameObject> ps;              // level data: the marker with an animator and particles
  int32_t Id = 0;

  void Update() override;
};

}  // namespace fennec
