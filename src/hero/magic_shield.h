#pragma once

#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/sequence/sequence.h"

namespace fennec {

// A shield placed in a level that a hero's magic shot breaks: it swallows the shot,
// flickers its three layers for about a second and vanishes (scaled to nothing, so its
// shapes leave the world too). Activate brings it back.
class MagicShield : public Component {
 public:
  static constexpr double kFlickerStep = 0.1;  // seconds of game time per flicker phase
  static constexpr int kFlickers = 5;

  Vector3 origScale;      // start: the shield's own scale; a flicker notes it again
  Ref<GameObject> shit1;  // start: the children of these names, its visual layers
  Ref<GameObject> shit2;
  Ref<GameObject> shit3;
  bool Deactivate = false;  // level data: the object is deactivated once it vanishes
  bool active = true;

  // Called by a flying bullet that touches the shield, with the bullet's object. Only
  // a hero's shot (a Bullet whose Damage hurts enemies) counts: it is destroyed and the
  // flicker begins.
  void TakeDamage(GameObject* from);
  // Level data: the shield comes back, at the scale it had when it last flickered.
  void Activate();

  void Start() override;

 private:
  Sequence Flicker(Vector3 scale);
  void ShowLayers();
};

}  // namespace fennec
