#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

class Renderer;

// A pop-up number (a hit's damage, a blocked hit): it fades out over 2 s and goes after
// 4 s, back to its template's pool.
class EnemyDamage : public Component {
 public:
  static constexpr float kLifetime = 2;  // of the clock below, which runs at half speed
  static constexpr int kSortingOrder = 100;

  void Start() override;
  void Update() override;

 private:
  float t_ = 0;
  float a0_ = 1;  // the picture's alpha when it appeared
  Ref<Renderer> picture_;
  Ref<Renderer> text_;
};

}  // namespace fennec
