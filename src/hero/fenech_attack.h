#pragma once

#include "platform/animation/state_hook.h"
#include "platform/scene/object.h"

namespace fennec {

class FenechCharacterController;
class Random;
class Weapon;

// On the hero's ground attack states: shows the sword with its sound and slash (the
// first slash when ComboPoints is 1, the second otherwise, so that a combo alternates
// them), marks the hero attacking, and strikes once, "AttackDelay1" seconds into the
// state.
class FenechAttack : public StateHook {
 public:
  // A sum of frame times falls a hair short of the delay it adds up to; this much
  // short still counts as there (seconds).
  static constexpr float kTimeSlack = 1e-5f;

  Ref<FenechCharacterController> controller;  // entering: the hero's, and its children
  Ref<GameObject> weapon;                     // the sword's picture, "sword"
  Ref<GameObject> weaponTrigger;              // the sword's reach, "WeaponTrigger"
  Ref<GameObject> slash;
  Ref<GameObject> slash2;
  float attackDelay = 0;  // entering: "AttackDelay1", seconds
  float deltaTime = 0;    // seconds in the state
  bool isAttackApplyed = false;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;

  // What both sword attacks do as they begin and end: the sword shown with its sound
  // (volume 0.8-1, pitch 0.5-1.5) and the hero attacking; then the sword hidden, the
  // attack bools cleared, the hero no longer attacking nor flying.
  static void DrawSword(Animator& animator, FenechCharacterController* hero, GameObject* sword);
  static void SheatheSword(Animator& animator, FenechCharacterController* hero, GameObject* sword);
  // The sword's reach of the hero, where the strikes come from.
  static Weapon* Reach(GameObject* weaponTrigger);
};

}  // namespace fennec
