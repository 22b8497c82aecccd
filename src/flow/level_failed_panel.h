#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/sequence/sequence.h"

namespace fennec {

class Text;

// The panel that shows the run's counts after a failure, counted up against the level's
// goals as the story results panel counts them, and starts the level over.
class LevelFailedPanel : public Component {
 public:
  static constexpr float kCountDelay = 0.5f;  // real seconds from the panel to the count-up
  static constexpr float kCountSeconds = 1;   // real seconds of the count-up, whatever its values

  Ref<Text> enemiesKilledText;  // level data
  Ref<Text> chestsOpenedText;
  Ref<Text> crystalsPickedText;

  // Fills the texts with "0 - goal", opens the panel and counts the level's ledger up.
  void ShowFailedResults();
  // Closes the panel (the menus bring back the mode buttons) and loads the level again.
  void ContinueClicked();

 private:
  Sequence CountResults();

  SequenceHandle counting_;
};

}  // namespace fennec
