#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

class ActivateObjectBase;

// A door that opens once all its activators are on, a second after the last of them,
// and closes again when told to, turning its levers back. Opening plays its animation
// and its sound; a door with a "Stvor1" leaf lets the leaf fall and drops its own box.
class DoorController : public Component {
 public:
  // How long after the last activator comes on the door opens, seconds.
  static constexpr float kOpenDelay = 1;

  // Level data: the door opens when every non-empty entry is on (none: at once).
  std::vector<Ref<ActivateObjectBase>> Activators;
  bool isOpen = false;  // opened, or opening
  // Level data: the door ignores its activators; only Open and Close move it.
  bool canOpenorClose = false;

  void Open();
  // Closed again, its activators turned back: they open it again when all are on.
  void Close();

  void Update() override;

 private:
  Sequence OpenSoon();
  bool AllOn() const;

  bool canOpen = false;
};

}  // namespace fennec
