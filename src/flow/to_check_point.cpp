/*
 * Runs the start and the end of the hero's death state. Entering looks up the controller and the
 * stats, slows time and switches both off along with the body. Leaving restores the layer
 * collision, shrinks the hero to nothing and calls Respawn. Time, body and components stay as they
 * are here until the controller's respawn sequence sets them going again.
 */
#include "flow/to_check_point.h"

#include "hero/fenech_character_controller.h"
#include "hero/fenech_stats.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/particle_system.h"

namespace fennec {

void ToCheckPoint::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  inProgress = true;
  Engine& engine = animator.engine();
  controller = animator.GetComponent<FenechCharacterController>();
  stats = animator.GetComponent<FenechStats>();
  engine.time().timeScale = kDeathTimeScale;
  if (FenechCharacterController* c = controller.get()) {
    c->StopMoving();
    if (Rigidbody2D* body = c->m_rigidbody2D.get()) {
      body->velocity = {};
      body->simulated = false;
    }
    // While health is zero the controller's Update sets the Dead trigger and plays the death sound
    // on each pass, so it has to stop here.
    c->SetEnabled(false);
    if (GameObject* effect = c->DeathEffect.get()) {
      if (auto* particles = effect->GetComponent<ParticleSystem>()) particles->Play();
    }
  }
  if (FenechStats* s = stats.get()) s->SetEnabled(false);
  if (auto* physics = engine.system<PhysicsWorld>()) {
    // Kept so that leaving puts back the setting it found, even if the layers already ignored each
    // other.
    layersIgnoredBefore_ = physics->GetIgnoreLayerCollision(kPlayerLayer, kEnemyLayer);
    physics->IgnoreLayerCollision(kPlayerLayer, kEnemyLayer, true);
  }
}

void ToCheckPoint::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
  if (auto* physics = animator.engine().system<PhysicsWorld>())
    physics->IgnoreLayerCollision(kPlayerLayer, kEnemyLayer, layersIgnoredBefore_);
  animator.transform().SetLocalScale({0, 0, 0});
  if (controller == nullptr) controller = animator.GetComponent<FenechCharacterController>();
  if (FenechCharacterController* c = controller.get()) c->Respawn();
  inProgress = false;
}

namespace {
const bool kRegistered = RegisterStateHook<ToCheckPoint>("ToCheckPoint", [](auto& t) {
  t.Field("controller", &ToCheckPoint::controller);
  t.Field("stats", &ToCheckPoint::stats);
  t.Field("inProgress", &ToCheckPoint::inProgress);
});
}  // namespace

}  // namespace fennec
