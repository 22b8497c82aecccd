#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

class BasicStats;
class Collider2D;
class FenechCharacterController;

// Deals damage to whatever touches its trigger area: bullets, traps, hazards, enemy
// weapons. `toEnemy` aims it at enemies (the hero's shots), otherwise at the hero;
// `toEverybody` makes it hurt both, again and again while the contact lasts. Enemy
// melee windows switch it on and off and close with `damage` 0.
class Damage : public Component {
 public:
  float damage = 0;           // points per hit
  float damageToShow = 0;     // what an enemy victim pops up; 0: `damage`
  float SlowdownTime = 0;     // seconds the hero is slowed by a touch; 0: not at all
  float forceX = 200;         // horizontal push of the knock-back, away from this object
  float forceY = 400;         // upward push of the knock-back
  bool pushout = false;       // a hit on the hero also knocks the hero back
  bool canBeBlocked = false;  // passed on to TakeDamage
  bool toEnemy = false;
  bool toEverybody = false;
  bool isInTouch = false;                           // a victim is inside the trigger area
  Ref<BasicStats> stats;                            // the last victim touched
  Ref<FenechCharacterController> playerController;  // start: the hero's

  // Hurts `other` by the rules of this damage; also called by bullets for bodies they
  // find by their own test.
  void ApplyDamage(Collider2D& other);

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;

 private:
  float ShownDamage() const { return damageToShow != 0 ? damageToShow : damage; }
  // The hero's part of a touch: the slow-down and the hit.
  void HurtHero(BasicStats* hero);
  void DoExtraAttack(BasicStats& hero);
  void BreakDestroyable(Collider2D& other);
  void DestroyBullet();
};

}  // namespace fennec
