#pragma once

#include "combat/stat.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/sequence/sequence.h"

namespace fennec {

class Animator;

// The base of everything that has health and can be hurt: the hero, enemies, bosses
// and boss parts. A hit is TakeDamage(damage, damageToShow, canBeBlocked): `damage` is
// what is subtracted, `damageToShow` the number a victim pops up, `canBeBlocked`
// whether an enemy's block may stop it; each subclass decides how it uses the last two.
class BasicStats : public Component {
 public:
  float ImmortalTime = 0;  // seconds of game time the invulnerability window lasts
  bool Immortal = false;   // the window runs: hits are ignored
  Stat health;
  Ref<Animator> animator;  // receives "Damaged"; subclasses find it when they start
  bool killed = false;     // set by Kill, cleared by RestoreStats

  bool isAlive() const { return health.CurrentVal() > 0; }

  // The base: ignored while Immortal or dead; otherwise health drops by `damage` and,
  // when the victim survives, the animator gets the trigger "Damaged". It does not
  // start the invulnerability window itself.
  virtual void TakeDamage(float damage, float damageToShow, bool canBeBlocked);
  virtual void Kill();
  virtual void SaveStats();
  virtual void RestoreStats();
  // Starts a WaitImmortalTime window; a second one started while the first runs runs
  // beside it, and the first to end clears Immortal.
  virtual void MakeImmortal();
  virtual Sequence WaitImmortalTime();
  // The hit flash; the base waits one frame and does nothing.
  virtual Sequence Blink();
};

}  // namespace fennec
