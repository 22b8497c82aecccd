#pragma once

#include <array>
#include <vector>

#include "platform/reflection/value_type.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

class Collider2D;
class PhysicsWorld;
class Rigidbody2D;

// A child of the hero at its feet: whether the hero stands on something solid, and on
// what. Each physics step it collects the solid shapes within `radius` of itself on the
// ground layers; the hero's own shapes never count.
class GroundChecker : public Component {
 public:
  // The most grounds one step records; more are left out.
  static constexpr int kMaxGrounds = 8;

  bool isGrounded = false;
  Ref<GameObject> currentGround;                // the first of currentGrounds, or none
  std::vector<Ref<GameObject>> currentGrounds;  // the objects of the shapes, in the order found
  LayerMask whatIsGround;
  float radius = 0.3f;  // metres

  void Awake() override;
  void FixedUpdate() override;

 private:
  // Awake: the engine's, which outlives every component (looking it up each step costs).
  PhysicsWorld* physics_ = nullptr;
  Ref<Rigidbody2D> own_;  // the body it stands for
  std::array<Collider2D*, kMaxGrounds + 4> found_{};
};

}  // namespace fennec
