#include "enemies/bat_death.h"

#include "enemies/enemy_controller.h"
#include "platform/animation/animator.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/game_object.h"

namespace fennec {

void BatDeath::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  if (auto* c = animator.GetComponent<EnemyController>()) c->SetEnabled(false);
}

void BatDeath::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
  auto* body = animator.gameObject().GetComponentInChildren<Rigidbody2D>(true);
  if (body == nullptr) return;
  body->gravityScale = kFallGravity;
  // Cleared, not subtracted: a body whose height was not held keeps its other flags.
  body->constraints &= ~RigidbodyConstraints2D::kFreezePositionY;
}

namespace {

const bool kRegistered = RegisterStateHook<BatDeath>("BatDeath", [](auto&) {});

}  // namespace
}  // namespace fennec
