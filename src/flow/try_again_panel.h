#pragma once

#include "platform/scene/component.h"

namespace fennec {

// The panel an adventure death or the end of the countdown opens: the level starts over.
class TryAgainPanel : public Component {
 public:
  // Closes the panel and loads the level scene again.
  void ContinueClicked();
};

}  // namespace fennec
