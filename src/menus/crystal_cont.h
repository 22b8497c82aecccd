#pragma once

#include "platform/scene/component.h"

namespace fennec {

// The crystal counter shown over the menus: a tap on it opens the shop, closing the
// panel that was open (the shop itself leaves it alone).
class CrystalCont : public Component {
 public:
  void OnClick();
};

}  // namespace fennec
