#pragma once

#include "platform/scene/component.h"

namespace fennec {

// The panel a dialog checkpoint opens once the run is saved. Its continue button lets
// the game run again.
class LevelSavedPanel : public Component {
 public:
  // Closes the panel: the game runs, the pause ends and the cover clears.
  void ContinueClicked();
};

}  // namespace fennec
