#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

// The adventure level's manager, on the object "AdventureManager" beside the level's
// Countdown; the hero's controller points at this object, and its presence makes a
// level an adventure level. For now it carries what the countdown needs: the level's
// end, which a victory opens, and the difficulty chosen, which sets the countdown's
// starting time. The enemy waves and the boosters are still to come.
class AdventureManager : public Component {
 public:
  Ref<GameObject> endOfLevel;   // the level's end (EndOfLevel), its trigger off until a victory
  Ref<GameObject> player;       // start: the object tagged "Player"
  int32_t complexityLevel = 1;  // start: the difficulty chosen in the menus, 1 to 3

  // Takes the difficulty from the main menu and gives the countdown beside it that
  // difficulty's starting time. Runs before the countdown starts when it comes first on
  // the object, as level data puts it.
  void Start() override;
};

}  // namespace fennec
