#pragma once

#include "platform/scene/component.h"

namespace fennec {

class GameObject;

// Settings for an object and everything under it: the alpha its widgets are drawn
// with, whether its widgets respond (interactable), and whether its graphics take
// pointer hits (blocksRaycasts; off, a pointer passes through to what lies beneath).
// Nested groups combine: any group above that says no, says no. A disabled group has
// no effect.
class CanvasGroup final : public Component {
 public:
  float alpha = 1;  // 0..1, multiplies the drawn alpha; does not affect pointer hits
  bool interactable = true;
  bool blocksRaycasts = true;

  // Whether every enabled group on `object` and above it lets its widgets respond.
  static bool AllowInteraction(const GameObject& object);
};

}  // namespace fennec
