#pragma once

#include "platform/scene/component.h"

namespace fennec {

// A button that quits the game.
class ExitOnClick : public Component {
 public:
  void Exit();
};

}  // namespace fennec
