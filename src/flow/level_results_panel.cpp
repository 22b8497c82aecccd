#include "flow/level_results_panel.h"

#include "flow/cup_message_panel.h"
#include "menus/menu_panels.h"
#include "menus/start_options.h"
#include "persistence/save_game_manager.h"
#include "platform/reflection/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/sequence/sequence.h"
#include "platform/ui/canvas_group.h"

namespace fennec {
namespace {

GameObject* LevelsList() {
  const MenuPanels* panels = MenuPanels::Current.get();
  return panels != nullptr ? panels->LevelsListPanel.get() : nullptr;
}

// The cup message with only the won cup's picture.
void AnnounceCup(int32_t cup) {
  MenuPanels* panels = MenuPanels::Current.get();
  GameObject* message = panels != nullptr ? panels->CupMessagePanel.get() : nullptr;
  if (message == nullptr) return;
  if (auto* cups = message->GetComponent<CupMessagePanel>()) {
    int32_t number = 1;
    for (GameObject* picture : {cups->cup1.get(), cups->cup2.get(), cups->cup3.get()}) {
      if (picture != nullptr) picture->SetActive(number == cup);
      ++number;
    }
  }
  panels->OpenCupMessagePanel();
}

// The trip back to the menus is a scene change, which closes every panel: the cup
// waits for the main menu to be in place.
Sequence AnnounceCupAfterLoad(int32_t cup) {
  co_await NextFrame();
  co_await WaitUntil([] {
    const StartOptions* options = StartOptions::Current.get();
    return options == nullptr || !options->isLoadingScene;
  });
  AnnounceCup(cup);
}

}  // namespace

bool LevelResultsPanel::IsGotCup() {
  resCount = 0;
  if (LevelsList() == nullptr) return false;
  const LevelData* level = SaveGameManager::Instance().CurrentLevel();
  if (level == nullptr) return false;
  resCount = level->NumberOfCompletedAttempts;
  return resCount >= 1 && resCount <= kCupCompletions;
}

void LevelResultsPanel::ContinueClicked() {
  MenuPanels* panels = MenuPanels::Current.get();
  if (panels == nullptr) return;
  // Closed first: a close finishing after the menu's open would leave no current
  // panel, and the back key would do nothing.
  panels->CloseLevelResultsPanel();
  panels->OpenMainMenuPanel();
  if (IsGotCup()) panels->StartSequence(AnnounceCupAfterLoad(resCount));
}

void LevelResultsPanel::ContinueFinalClicked() {
  if (MenuPanels* panels = MenuPanels::Current.get()) panels->CloseLevelResultsPanel();
  // The cup message cannot lead on to the credits yet, so the credits come first.
  IsGotCup();
  if (StartOptions* options = StartOptions::Current.get()) options->OpenTitriScene();
}

void LevelResultsPanel::DisableLevelsList() {
  if (GameObject* list = LevelsList()) {
    if (auto* group = list->GetComponent<CanvasGroup>()) group->blocksRaycasts = false;
  }
}

namespace {

const bool kRegistered = RegisterComponent<LevelResultsPanel>("LevelResultsPanel", [](auto& t) {
  using L = LevelResultsPanel;
  t.Field("resCount", &L::resCount);
  t.Operation("IsGotCup", &L::IsGotCup);
  t.Operation("ContinueClicked", &L::ContinueClicked);
  t.Operation("ContinueFinalClicked", &L::ContinueFinalClicked);
  t.Operation("DisableLevelsList", &L::DisableLevelsList);
});

}  // namespace
}  // namespace fennec
