/*
 * Hands over the sword once and brings on what follows in the level. Update polls the activator
 * until its flag is up, then rewards the hero, hides the pick-up and switches on the next objects,
 * the bridge and the attack button. Deactivate is the shorter way for a sword already owned. Both
 * set isOpen, which ends the polling.
 */
#include "hero/take_sword.h"

#include "hero/fenech_stats.h"
#include "hero/mobile_control_rig.h"
#include "hero/swipe_down.h"
#include "mechanisms/activate_object.h"
#include "persistence/save_game_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/reflection/reflect.h"
#include "shared/find_in_children.h"

namespace fennec {
namespace {

void SetActive(GameObject* o, bool active) {
  if (o != nullptr) o->SetActive(active);
}

GameObject* AttackButton() {
  const MobileControlRig* rig = MobileControlRig::Current.get();
  return rig != nullptr ? rig->Attack.get() : nullptr;
}

}  // namespace

bool TakeSword::CheckCanOpen() const {
  const ActivateObject* activator = Activator.get();
  return activator != nullptr && activator->activated;
}

void TakeSword::Start() {
  player = engine().FindWithTag("Player");
  // The saved game decides here, not the hero's stats; Update gives the button back when the sword
  // is taken.
  if (!SaveGameManager::Instance().PlayerData.HasSword)
    MobileControlRig::SetButtonEnabled(AttackButton(), false);
}

void TakeSword::Update() {
  if (isOpen) return;
  canOpen = CheckCanOpen();
  if (!canOpen) return;
  // The activator's flag may stay up; this mark makes the rewards come only once.
  isOpen = true;
  if (GameObject* hero = player.get()) {
    if (auto* stats = hero->GetComponent<FenechStats>()) stats->HasSword = true;
    if (auto* a = hero->GetComponent<Animator>()) a->SetTrigger("TakeSmt");
  }
  PutAway();
  if (auto* sound = GetComponent<AudioSource>()) sound->Play();
  for (GameObject* o : {SpiderTrigger.get(), Arrow.get(), QuestionBridge.get(), QuestionAttack.get()})
    SetActive(o, true);
  EnableBridge();
  MobileControlRig::SetButtonEnabled(AttackButton(), true);
}

// This way plays no animation or sound and leaves the hero's stats, the arrow, the two hints and
// the attack button as they are.
void TakeSword::Deactivate() {
  isOpen = true;
  PutAway();
  SetActive(SpiderTrigger.get(), true);
  EnableBridge();
}

void TakeSword::PutAway() {
  // Only the parts are switched off. The pick-up's own object stays active, as Update still plays
  // the sound from it afterwards.
  for (const char* part : {"sword", "Flare"}) SetActive(FindInChildren(&gameObject(), part), false);
}

void TakeSword::EnableBridge() {
  GameObject* bridge = BridgeCanSwipe.get();
  if (auto* swipe = bridge != nullptr ? bridge->GetComponent<SwipeDown>() : nullptr) swipe->SetEnabled(true);
}

namespace {

const bool kRegistered = RegisterComponent<TakeSword>("TakeSword", [](auto& t) {
  t.Field("Activator", &TakeSword::Activator);
  t.Field("SpiderTrigger", &TakeSword::SpiderTrigger);
  t.Field("QuestionBridge", &TakeSword::QuestionBridge);
  t.Field("QuestionAttack", &TakeSword::QuestionAttack);
  t.Field("BridgeCanSwipe", &TakeSword::BridgeCanSwipe);
  t.Field("Arrow", &TakeSword::Arrow);
  t.Field("isOpen", &TakeSword::isOpen);
  t.Field("canOpen", &TakeSword::canOpen);
  t.Field("player", &TakeSword::player);
  t.Property("CheckCanOpen", &TakeSword::CheckCanOpen);
  t.Operation("Deactivate", &TakeSword::Deactivate);
});

}  // namespace
}  // namespace fennec
