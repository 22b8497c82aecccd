#pragma once

#include <cstdint>

#include "platform/scene/component.h"

namespace fennec {

// The story results panel's buttons: on to the menus, a newly won cup, or after the
// last story level the credits.
//
// The level list is not part of the game yet: Continue opens the main menu in its
// place, and the last level's Continue goes straight to the credits.
class LevelResultsPanel : public Component {
 public:
  static constexpr int32_t kCupCompletions = 3;  // completions 1 to 3 each earn a cup

  int32_t resCount = 0;  // the level's completions as counted for the cup

  // Whether this completion earns a cup, leaving the count in resCount. Read after the
  // level-end save, which has counted this completion. No cup without a level list.
  bool IsGotCup();
  void ContinueClicked();       // levels 1 to 9
  void ContinueFinalClicked();  // level 10
  // The level list stops taking pointer input.
  void DisableLevelsList();
};

}  // namespace fennec
