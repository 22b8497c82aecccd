/*
 * Keeps a list of enemies taken once at start and, each frame, compares every one's distance with
 * the activation range to switch its object on or off. References are checked on each pass, since
 * an enemy may be destroyed meanwhile.
 */
#include "enemies/distant_enemies_processor.h"

#include "enemies/enemy_controller.h"
#include "platform/core/engine.h"
#include "platform/reflection/reflect.h"
#include "platform/render/camera.h"

namespace fennec {

void DistantEnemiesProcessor::Start() {
  std::vector<GameObject*> tagged;
  engine().FindAllWithTag("Enemy", tagged);
  enemies.clear();
  enemies.reserve(tagged.size());
  for (GameObject* o : tagged) {
    if (o->activeInHierarchy()) enemies.emplace_back(o);
  }
}

void DistantEnemiesProcessor::Update() {
  const Camera* cam = Camera::main(engine());
  const Vector3 self = transform().position();
  for (const Ref<GameObject>& ref : enemies) {
    GameObject* enemy = ref.get();
    if (enemy == nullptr) continue;
    EnemyController* c = enemy->GetComponent<EnemyController>();
    if (c == nullptr || c->boss) continue;
    const Vector3 at = enemy->transform().position();
    distanceToPlayer = Vector3::Distance(self, at);
    // Without a camera the player's distance stands in, so the second test adds nothing. Depth
    // counts too: a camera 30 units away in z reaches only 40 across at a range of 50.
    distanceToCamera = cam != nullptr ? Vector3::Distance(cam->transform().position(), at) : distanceToPlayer;
    const bool near = distanceToPlayer <= activationDistance || distanceToCamera <= activationDistance;
    if (near && !enemy->activeSelf()) {
      if (!c->isAlive()) continue;
      enemy->SetActive(true);
      c->ResetSpeed();
    } else if (!near && enemy->activeSelf()) {
      c->TryToMoveToInitialPosition();
      if (!c->isAlive() && !c->doNotRespawn) c->Respawn();
      // Going home and respawning come before the switch-off, while the object is still active.
      if (c->isAlive() || !c->doNotRespawn) enemy->SetActive(false);
    }
  }
}

namespace {

const bool kRegistered = RegisterComponent<DistantEnemiesProcessor>("DistantEnemiesProcessor", [](auto& t) {
  using D = DistantEnemiesProcessor;
  t.Field("enemies", &D::enemies);
  t.Field("distanceToPlayer", &D::distanceToPlayer);
  t.Field("distanceToCamera", &D::distanceToCamera);
  t.Field("activationDistance", &D::activationDistance);
});

}  // namespace
}  // namespace fennec
