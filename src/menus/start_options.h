#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

// The main-menu component: what the player chose to play.
class StartOptions : public Component {
 public:
  // The live main-menu component, set when one wakes and none is live.
  static Ref<StartOptions> Current;

  int32_t AdventureLevelComplexity = 1;  // the chosen adventure difficulty: 1, 2 or 3
  // A level is being played: not in a menu scene, at a level end or at a death panel.
  bool inGame = false;

  void Awake() override;
};

}  // namespace fennec
