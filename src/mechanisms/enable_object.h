#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

// On an enemy: its death brings Eobject (a key, a crystal) into the level, unless the
// hero took that object in an earlier visit (the level's restore removed it then).
class EnableObject : public Component {
 public:
  Ref<GameObject> Eobject;  // level data

  void Update() override;

 private:
  bool isEnabled = false;
};

}  // namespace fennec
