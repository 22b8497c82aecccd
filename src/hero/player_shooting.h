#pragma once

#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/sequence/sequence.h"

namespace fennec {

class Animator;
class FenechCharacterController;
class FenechStats;

// The hero's magic shots: while "Fire3" is held and the hero may act, each shot that the
// energy pays for casts (trigger "MagicAttack"), and `shootingOffset` seconds later a
// copy of the bullet template for the side the hero faced at the press flies off,
// carrying the hero's magic damage ± a random 1. The next shot may come
// `shootingRate` seconds after the press. The on-screen range-attack button responds
// only while a shot is paid for.
class PlayerShooting : public Component {
 public:
  Ref<GameObject> bulletLeft;  // level data: the shot templates for each side
  Ref<GameObject> bulletRight;
  Ref<GameObject> bullet;    // the template of the last shot
  float shootingRate = 1;    // seconds from a shot to the next one allowed
  float shootingOffset = 1;  // seconds from the press to the bullet (the cast)
  float lifetime = 2;        // seconds a bullet flies
  Vector2 bulletSpeed;       // m/s of a shot to the right (x mirrored to the left)
  Vector3 AddCoord;          // metres from the hero; the shot sets the sign of x
  float takesEnergy = 10;    // energy per shot
  bool isShooting = false;   // a shot is cooling down
  Ref<Animator> animator;    // start: the hero's
  Ref<FenechCharacterController> controller;
  Ref<FenechStats> fenechStats;
  Ref<GameObject> shotBullet;  // the bullet just spawned
  bool facingRight = false;    // the side the hero faced at the last press

  void Start() override;
  void Update() override;

 private:
  void Shot();
  Sequence Shooting(bool toTheRight, Ref<GameObject> shotTemplate);
  Sequence Reloading();
  void ProcessRangeAttackButtonEnabled();
  bool MayAct() const;
};

}  // namespace fennec
