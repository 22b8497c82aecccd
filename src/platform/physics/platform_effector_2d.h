#pragma once

#include "platform/math/vector.h"
#include "platform/scene/component.h"

class b2Fixture;

namespace fennec {

// Makes the solid colliders on its own object a one-way platform: other bodies pass
// through them from every side but the top surface, so a hero jumps up through a ledge
// from below and lands on it, and walks into it from the side without being stopped.
//
// The surface is the arc of contact directions `surfaceArc` wide around the object's up
// direction (its world matrix's y axis, so it turns and mirrors with the object). Each
// contact is judged once, when it begins: it lets the other body through if it comes
// from outside the arc (from below, from the side) or if that body already reaches below
// the top surface (half-way through when its shape was rebuilt or it was put there).
// Box2D's PreSolve then switches the contact off in every step until the bodies part, so
// a body that turns back half-way falls out again instead of being thrown on top. A
// contact that lets the body through is no collision: it makes no collision callbacks.
//
// Switching the effector off, or `useOneWay` to false, makes the shapes solid for the
// contacts that begin from then on; bodies already passing go on through.
class PlatformEffector2D final : public Component {
 public:
  // ---- level data ----
  bool useOneWay = true;
  // Degrees, 0 to 360, centred on the object's up direction: the contact directions in
  // which the shapes are solid. 180 is the whole top face; 360 is solid all round.
  float surfaceArc = 180;

  // Whether a contact beginning now between `own`, a fixture of a collider on this
  // object, and `other` lets the other body through. `normal` is the contact's unit
  // normal, pointing from `own` towards `other`.
  bool LetsThrough(const b2Fixture& own, const b2Fixture& other, Vector2 normal) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector2 Up() const;
};

}  // namespace fennec
