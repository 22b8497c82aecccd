#pragma once

#include "platform/scene/component.h"
#include "platform/sequence/sequence.h"

namespace fennec {

// A full-screen catcher of pointer input over the main menu while the game starts: it
// sets the menu's mode buttons for the scene and removes its own object half a second
// of real time after the start-up picture is gone (this platform shows none, so from
// the start).
class SplashScreenClickBlocker : public Component {
 public:
  bool isDestroyed = false;

  void Start() override;
  void Update() override;

 private:
  Sequence RemoveLater();
};

}  // namespace fennec
