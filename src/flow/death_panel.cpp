/*
 * Offers the ways on after a death: a respawn bought with crystals, or a reload of the level.
 * UpdateResetButton clears paid_ and RespawnClicked sets it, so each purchase needs a fresh
 * UpdateResetButton before it. Both reach the hero through FindHero, which keeps what it found in
 * the two Ref fields. PostponeCloseButton and the ShowCloseButton sequence it starts share
 * closeDelay_, the handle of the running wait.
 */
#include "flow/death_panel.h"

#include <algorithm>

#include "camera/camera_2d_follow.h"
#include "hero/fenech_character_controller.h"
#include "hero/fenech_stats.h"
#include "menus/menu_panels.h"
#include "menus/start_options.h"
#include "persistence/save_game_manager.h"
#include "platform/core/engine.h"
#include "platform/reflection/reflect.h"
#include "platform/ui/button.h"
#include "shared/find_in_children.h"
#include "story/cover_image.h"

namespace fennec {
namespace {

Button* ButtonOf(GameObject* object) { return object != nullptr ? object->GetComponent<Button>() : nullptr; }

}  // namespace

void DeathPanel::Awake() {
  restartHereButton = FindInChildren(&gameObject(), "ButtonRestartHere");
  closeButton = FindInChildren(&gameObject(), "ButtonClose");
}

// Searches by tag only when either reference is empty, then refreshes both from the same object.
// True means both can be dereferenced.
bool DeathPanel::FindHero() {
  if (fenechController.get() == nullptr || fenechStats.get() == nullptr) {
    GameObject* hero = engine().FindWithTag("Player");
    fenechController = hero != nullptr ? hero->GetComponent<FenechCharacterController>() : nullptr;
    fenechStats = hero != nullptr ? hero->GetComponent<FenechStats>() : nullptr;
  }
  return fenechController.get() != nullptr && fenechStats.get() != nullptr;
}

void DeathPanel::RespawnClicked() {
  if (paid_ || !FindHero()) return;
  FenechStats& stats = *fenechStats;
  // Checked before paid_ is set, so a click with 24 crystals changes nothing and a later one can
  // still pay.
  if (stats.FullCrystals < CRYSTALS_FOR_ONE_LIFE) return;
  paid_ = true;
  if (Button* button = ButtonOf(restartHereButton.get())) button->interactable = false;

  // Paying counts as one crystal picked, as every change of the crystals does.
  stats.GetCrystals(-CRYSTALS_FOR_ONE_LIFE);
  SaveGameManager& save = SaveGameManager::Instance();
  // The record is lowered separately and held at 0, since only the hero's own crystals were
  // checked against the price: 10 saved gives 0, not -15.
  save.PlayerData.FullCrystals = std::max(0.0f, save.PlayerData.FullCrystals - CRYSTALS_FOR_ONE_LIFE);
  save.SavePlayerData();

  FenechCharacterController& hero = *fenechController;
  GameObject* point = hero.SecretCheckPoint.get();
  if (point == nullptr) point = hero.checkPoint.get();
  if (Camera2DFollow* follow = hero.cameraFollow.get(); follow != nullptr && point != nullptr) {
    const Vector3 at = point->transform().position();
    Transform& camera = follow->transform();
    // Jumps to the respawn point in x and y but keeps the camera's own z, its depth in the 2D
    // scene.
    camera.SetPosition({at.x, at.y, camera.position().z});
  }
  hero.payedRespawn = true;
  if (CoverImage* cover = CoverImage::Current.get()) cover->Fade(CoverType::Plain, 0, 1);
  hero.StartDeathCorutine();
  if (MenuPanels* panels = MenuPanels::Current.get()) panels->CloseDeathPanel();
}

void DeathPanel::RespawnAtLastCheckpoint() {
  if (StartOptions* options = StartOptions::Current.get()) options->LoadSelectedScene();
  if (MenuPanels* panels = MenuPanels::Current.get()) panels->CloseDeathPanel();
}

void DeathPanel::PostponeCloseButton() {
  GameObject* close = closeButton.get();
  if (close == nullptr) return;
  close->transform().SetLocalScale({0, 0, 0});
  // A wait left from an earlier opening would show the button too soon: reopened after 2 seconds,
  // it would end 1 second into the new delay.
  StopSequence(closeDelay_);
  closeDelay_ = StartSequence(ShowCloseButton());
}

Sequence DeathPanel::ShowCloseButton() {
  co_await WaitForSecondsRealtime(kCloseButtonDelay);
  closeDelay_ = {};
  if (GameObject* close = closeButton.get()) close->transform().SetLocalScale({1, 1, 1});
}

void DeathPanel::UpdateResetButton() {
  paid_ = false;
  Button* button = ButtonOf(restartHereButton.get());
  if (button == nullptr) return;
  button->interactable = FindHero() && fenechStats->FullCrystals >= CRYSTALS_FOR_ONE_LIFE;
}

namespace {
const bool kRegistered = RegisterComponent<DeathPanel>("DeathPanel", [](auto& t) {
  using D = DeathPanel;
  t.Field("fenechController", &D::fenechController);
  t.Field("fenechStats", &D::fenechStats);
  t.Field("restartHereButton", &D::restartHereButton);
  t.Field("closeButton", &D::closeButton);
  t.Operation("RespawnClicked", &D::RespawnClicked);
  t.Operation("RespawnAtLastCheckpoint", &D::RespawnAtLastCheckpoint);
  t.Operation("PostponeCloseButton", &D::PostponeCloseButton);
  t.Operation("UpdateResetButton", &D::UpdateResetButton);
});
}  // namespace

}  // namespace fennec
