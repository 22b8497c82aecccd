#pragma once

#include <string>

#include "combat/basic_stats.h"
#include "platform/math/vector.h"

namespace fennec {

class Canvas;
class EnemyController;
class ParticleSystem;
class Rigidbody2D;

// An enemy's side of combat. A hit is blocked outright while blocks are left;
// otherwise it pushes the enemy away from the hero, lowers its health, pops up a number,
// flashes its texture, shakes the camera, sometimes throws out a bonus crystal, and
// stuns it unless it is stunned already. A falling stone arms a long stun for the next
// hit. Works without a controller (a boss part): then nothing is a boss, shooting or
// stunned, and without a hero nothing is pushed.
class EnemyStats : public BasicStats {
 public:
  static constexpr float kPushCancelDelay = 0.5f;  // seconds until a diving enemy stops
  static constexpr float kFlashTime = 0.1f;        // seconds of the hit texture
  static constexpr float kPopUpDepth = -10;        // z of the numbers and crystals

  float StunTime = 0;                      // seconds of the stun after a hit
  float ExtraStunTime = 0;                 // seconds of a long stun armed by a stone; 0: none
  Ref<ParticleSystem> EnemyDamageEffect;   // start: the descendant "EnemyDamageEffect"
  Ref<ParticleSystem> EnemyDamageEffect2;  // start: "EnemyDamageEffect2", when the first exists
  int Ottalkivanie = 0;                    // m/s of the push away from the hero
  int BlockUdarov = 0;                     // further hits blocked outright
  Ref<GameObject> player;                  // start: the object tagged "Player"
  Ref<EnemyController> controller;
  Ref<Canvas> healthCanvas;  // start: the first canvas among the descendants
  std::string normalTexture;
  std::string DamageTexture;

  // `canBeBlocked` has no effect on an enemy: the blocks alone decide.
  void TakeDamage(float damage, float damageToShow, bool canBeBlocked) override;
  // Full health, the bar hidden, the blocks back.
  void RestoreStats() override;
  Sequence Blink() override;

  void MakeStunned();
  void MakeExtraStunned();
  void ShowEnemyDamage(float damage);
  void ShowEnemyBlock(float damage);
  void CreateCrystalCont();
  void ShakeCamera();
  void SmallShake();
  void BigShake();
  int initialBlocks() const { return initialBlockUdarov; }

  void Start() override;

 protected:
  virtual void ShowEnemyBockOrDamage(GameObject* popUp, float damage);
  virtual void CreateCrystal(GameObject* crystal);
  virtual Sequence WaitStunTime();
  virtual Sequence WaitExtraStunTime();

 private:
  bool Boss() const;
  Rigidbody2D* Body() const;
  Vector3 PopUpPoint() const;
  Sequence CancelOttalkivanie();

  int initialBlockUdarov = 0;
};

}  // namespace fennec
