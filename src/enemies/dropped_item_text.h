#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

class Renderer;

// The label a pickup pops up ("+30 hp"): it rises ever faster and fades out over 2 s,
// then goes back to its template's pool. The fade moves only the alpha, so the label
// keeps the colour its pickup gave it.
class DroppedItemText : public Component {
 public:
  static constexpr int kSortingOrder = 100;

  float random = 5;  // drawn at start from [5, 10]: the larger, the slower it rises

  void Start() override;
  void Update() override;

 private:
  float t_ = 0;   // 0 to 1 over the label's 2 s
  float a0_ = 1;  // the material's alpha as it appeared
  Ref<Renderer> mesh_;
};

}  // namespace fennec
