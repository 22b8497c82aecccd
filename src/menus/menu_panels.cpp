#include "menus/menu_panels.h"

#include "menus/pause.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/reflection/reflect.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "shared/find_in_children.h"

namespace fennec {

Ref<MenuPanels> MenuPanels::Current;

void MenuPanels::Awake() { Current = this; }

void MenuPanels::ShowHideModes() {
  if (GameObject* panel = MainMenuPanel.get()) panel->SetActive(true);
  const bool inMainMenu = engine().scenes().activeSceneName() == "MainMenu";
  if (Button* history = HistoryButton.get()) history->Select();
  Pause* pause = Pause::Current.get();
  if (pause == nullptr) return;
  if (GameObject* modes = pause->modes.get()) {
    modes->SetActive(inMainMenu);
    if (GameObject* portal = FindInChildren(modes, "Portal")) {
      if (auto* spin = portal->GetComponent<Animator>()) spin->SetBool("rotate", inMainMenu);
    }
  }
  if (GameObject* bar = pause->buttons.get()) {
    if (auto* canvas = bar->GetComponent<Canvas>()) canvas->SetEnabled(!inMainMenu);
  }
}

void MenuPanels::OpenDeathPanel() {
  if (GameObject* panel = DeathPanel.get()) panel->SetActive(true);
}

void MenuPanels::OpenTryAgainPanel() {
  if (GameObject* panel = TryAgainPanel.get()) panel->SetActive(true);
}

namespace {

const bool kRegistered = RegisterComponent<MenuPanels>("MenuPanels", [](auto& t) {
  t.Field("MainMenuPanel", &MenuPanels::MainMenuPanel);
  t.Field("CupMessagePanel", &MenuPanels::CupMessagePanel);
  t.Field("HistoryButton", &MenuPanels::HistoryButton);
  t.Field("AdventureButton", &MenuPanels::AdventureButton);
  t.Field("SurvivalButton", &MenuPanels::SurvivalButton);
  t.Field("DeathPanel", &MenuPanels::DeathPanel);
  t.Field("TryAgainPanel", &MenuPanels::TryAgainPanel);
  t.Operation("ShowHideModes", &MenuPanels::ShowHideModes);
  t.Operation("OpenDeathPanel", &MenuPanels::OpenDeathPanel);
  t.Operation("OpenTryAgainPanel", &MenuPanels::OpenTryAgainPanel);
});

}  // namespace
}  // namespace fennec
