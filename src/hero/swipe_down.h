#pragma once

#include <array>
#include <vector>

#include "platform/physics/contact_filter_2d.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

class Collider2D;

// A one-way platform: the hero standing on it drops through by pressing down. Its solid
// shapes switch off for the drop and come back once nothing on the "Player" layer is
// left inside the place they take, so the hero is never caught in a solid platform.
class SwipeDown : public Component {
 public:
  bool isTouched = false;  // a shape of the hero's layer is in the platform, this physics step
  std::vector<Ref<Collider2D>> colliders;  // start: the platform's shapes

  bool CollidersEnabled() const { return collidersEnabled; }
  // Switches the platform's solid shapes on or off (its triggers stay as they are).
  void SetCollidersEnabled(bool enabled);

  void Start() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  bool Touched(Collider2D& shape);

  bool collidersEnabled = true;
  ContactFilter2D playerFilter;                  // the layer "Player", triggers too
  std::array<Collider2D*, 1> colliderResults{};  // only whether there is any matters
};

}  // namespace fennec
