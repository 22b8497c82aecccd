#pragma once

#include <span>

#include "platform/math/vector.h"

namespace fennec {

class Animator;
class Collider2D;
class PhysicsWorld;

// What the ground and the air melee attackers share: where their reach circle lies and
// whether the hero stands in it.

// The circle's centre for an enemy at `position`: `offset` as authored facing right,
// mirrored in x and z facing left.
Vector3 ReachCentre(const Vector3& position, const Vector3& offset, bool facingRight);

// Whether any shape tagged "Player" overlaps the circle (`radius` in metres). `found` is
// the caller's buffer for the query; shapes past its end are not looked at.
bool HeroInReach(PhysicsWorld& physics, const Vector3& centre, float radius, std::span<Collider2D*> found);

// Hands the attack state its timing and damage: "AttackDelay" (seconds) and
// "AttackDamage".
void WriteAttackParameters(Animator& animator, float attackDelay, float attackDamage);

}  // namespace fennec
