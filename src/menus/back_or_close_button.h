#pragma once

#include "platform/scene/component.h"

namespace fennec {

// Marks the one button of a panel that the back key presses while the panel is the
// current one.
class BackOrCloseButton : public Component {};

}  // namespace fennec
