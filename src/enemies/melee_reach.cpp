/*
 * Holds the reach geometry, hero query and animator parameters for melee attackers, keeping no
 * state of its own.
 */
#include "enemies/melee_reach.h"

#include "platform/animation/animator.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"

namespace fennec {

Vector3 ReachCentre(const Vector3& position, const Vector3& offset, bool facingRight) {
  if (facingRight) return position + offset;
  // An enemy at x 10 with an offset of x 2 reaches from x 12 facing right and from x 8 facing
  // left; y is not mirrored.
  return {position.x - offset.x, position.y + offset.y, position.z - offset.z};
}

bool HeroInReach(PhysicsWorld& physics, const Vector3& centre, float radius, std::span<Collider2D*> found) {
  // Only the hero's layers: with the hero far away the query ends before the broad phase.
  ContactFilter2D heroLayers;
  heroLayers.layerMask = physics.LayersOfTag("Player");
  const int n = physics.OverlapCircleAll({centre.x, centre.y}, radius, heroLayers, found);
  for (int i = 0; i < n; ++i) {
    // The layers only narrow the query; other objects may share them, so the tag decides.
    if (found[static_cast<size_t>(i)]->gameObject().CompareTag("Player")) return true;
  }
  return false;
}

void WriteAttackParameters(Animator& animator, float attackDelay, float attackDamage) {
  animator.SetFloat("AttackDelay", attackDelay);
  animator.SetFloat("AttackDamage", attackDamage);
}

}  // namespace fennec
