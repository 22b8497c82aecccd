#include "flow/check_point.h"

#include <algorithm>
#include <span>

#include "flow/level_goals.h"
#include "hero/fenech_character_controller.h"
#include "hero/fenech_stats.h"
#include "menus/menu_panels.h"
#include "menus/pause.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/reflection/reflect.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "shared/find_in_children.h"
#include "story/cover_image.h"

namespace fennec {
namespace {

constexpr const char* kPlayer = "Player";

void ShowDiskette(GameObject* diskette, bool shown) {
  if (diskette == nullptr) return;
  if (auto* animator = diskette->GetComponent<Animator>()) animator->SetEnabled(shown);
  if (auto* sprite = diskette->GetComponent<Renderer>()) sprite->SetEnabled(shown);
}

}  // namespace

void CheckPoint::Start() {
  if (GameObject* hero = engine().FindWithTag(kPlayer)) {
    fenechCharacterController = hero->GetComponent<FenechCharacterController>();
    fenechStats = hero->GetComponent<FenechStats>();
  }
  if (const int layer = layers::NameToLayer(kPlayer); layer >= 0) playerFilter_.layerMask = {1u << layer};
  std::vector<Collider2D*> own;
  gameObject().GetComponents(own);
  colliders_.assign(own.begin(), own.end());
}

bool CheckPoint::HeroInside() {
  auto* physics = engine().system<PhysicsWorld>();
  if (physics == nullptr) return false;
  for (const Ref<Collider2D>& ref : colliders_) {
    const Collider2D* shape = ref.get();
    if (shape == nullptr || !shape->enabled()) continue;
    const int n = physics->OverlapCollider(*shape, playerFilter_, std::span(colliderResults_));
    for (int i = 0; i < n; ++i) {
      if (colliderResults_[i]->gameObject().CompareTag(kPlayer)) return true;
    }
  }
  return false;
}

// A hero found inside at the first look was put there (a reload places the hero at its
// last checkpoint). Later, the query sees the hero one step before physics reports the
// entry (a contact starts touching in the step after the shapes meet), so only a
// second step inside with no entry means the hero came in unseen.
void CheckPoint::FixedUpdate() {
  if (!ShowDialog || isTouched) return;
  const bool firstLook = !looked_;
  looked_ = true;
  if (!HeroInside()) {
    stepsInside_ = 0;
  } else if (firstLook || ++stepsInside_ > 1) {
    isTouched = true;
  }
}

bool CheckPoint::HeroAlive() const {
  const FenechStats* stats = fenechStats.get();
  return stats != nullptr && stats->health.CurrentVal() > 0;
}

void CheckPoint::OnTriggerEnter2D(Collider2D& other) {
  if (!other.gameObject().CompareTag(kPlayer) || !HeroAlive()) return;
  if (!ShowDialog) {
    SaveLevel();
  } else if (!isTouched) {
    // Marked at once: the hero's other shapes entering in the same step start no
    // second diskette.
    isTouched = true;
    StartSequence(Diskette());
  }
}

Sequence CheckPoint::Diskette() {
  engine().time().timeScale = 0;
  GameObject* diskette = FindInChildren(&gameObject(), "Diskett");
  ShowDiskette(diskette, true);
  co_await WaitForSecondsRealtime(kDisketteSeconds);
  engine().time().timeScale = 1;
  ShowDiskette(FindInChildren(&gameObject(), "Diskett"), false);
  SaveLevel();
  ShowLevelSavedPanel();
  isTouched = true;
}

void CheckPoint::SaveLevel() {
  if (FenechCharacterController* controller = fenechCharacterController.get())
    controller->checkPoint = &gameObject();
  if (FenechStats* stats = fenechStats.get()) stats->SaveStats();
  if (GameObject* rune = FindInChildren(&gameObject(), "rune")) {
    if (auto* sound = GetComponent<AudioSource>()) sound->Play();
    if (auto* animator = rune->GetComponent<Animator>()) {
      animator->SetEnabled(true);
      animator->SetBool("Active", true);
    }
  }
  LevelGoals* goals = LevelGoals::Current.get();
  if (goals == nullptr) return;
  std::vector<int32_t>& reached = goals->CheckPoints;
  reached.erase(std::remove(reached.begin(), reached.end(), Id), reached.end());
  reached.push_back(Id);
  goals->SnapshotStones();
  if (MenuPanels* panels = MenuPanels::Current.get()) panels->SaveGameIntermediate();
}

void CheckPoint::ShowLevelSavedPanel() {
  Ref<MenuPanels> panels = MenuPanels::Current;
  // Only the panel's Continue gives the game back, so a level without it must not
  // freeze: the save is made, the game goes on.
  if (panels.get() == nullptr || panels->LevelSavedPanel.get() == nullptr) {
    log::Warning("CheckPoint \"%s\": no level-saved panel to show; the game goes on",
                 gameObject().name().c_str());
    return;
  }
  engine().time().timeScale = 0;
  if (Pause* pause = Pause::Current.get()) pause->isPaused = true;
  auto open = [panels] {
    if (MenuPanels* p = panels.get()) p->OpenLevelSavedPanel();
  };
  if (CoverImage* cover = CoverImage::Current.get())
    cover->Fade(CoverType::Plain, kCoverAlpha, kCoverSeconds, open);
  else
    open();
  if (FenechCharacterController* controller = fenechCharacterController.get()) {
    if (AudioSource* run = controller->runSound.get()) run->Stop();
  }
}

namespace {

const bool kRegistered = RegisterComponent<CheckPoint>("CheckPoint", [](auto& t) {
  using C = CheckPoint;
  t.Field("Id", &C::Id);
  t.Field("ShowDialog", &C::ShowDialog);
  t.Field("fenechCharacterController", &C::fenechCharacterController);
  t.Field("fenechStats", &C::fenechStats);
  t.Field("isTouched", &C::isTouched);
  t.Operation("SaveLevel", &C::SaveLevel);
  t.Operation("ShowLevelSavedPanel", &C::ShowLevelSavedPanel);
});

}  // namespace
}  // namespace fennec
