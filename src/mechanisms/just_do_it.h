#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

class ParticleSystem;

// The hint at a switch not used yet: its sparkles play while the hero stands in the
// switch's area. The switch stops them and this hint for good once it is used.
class JustDoIt : public Component {
 public:
  Ref<ParticleSystem> doItParticle;  // start: the particles of the descendant "just_do_it"

  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
};

}  // namespace fennec
