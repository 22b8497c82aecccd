#include "menus/exit_button.h"

#include "menus/menu_panels.h"
#include "menus/pause.h"
#include "menus/start_options.h"
#include "platform/core/engine.h"
#include "platform/reflection/reflect.h"
#include "platform/ui/canvas.h"

namespace fennec {
namespace {

void CanvasOff(GameObject* object) {
  if (object == nullptr) return;
  if (auto* canvas = object->GetComponent<Canvas>()) canvas->SetEnabled(false);
}

}  // namespace

void ExitButton::ExitClicked() {
  if (engine().scenes().activeSceneName() == "MainMenu") {
    // On the desktop as on phones: an exit button that does nothing leaves the player
    // looking for the window's close box.
    engine().Quit();
    return;
  }
  MenuPanels* panels = MenuPanels::Current.get();
  if (panels != nullptr) panels->CloseMainMenuPanel();
  if (StartOptions* options = StartOptions::Current.get()) options->OpenMainMenuScene();
  if (panels != nullptr) panels->inMainMenu = true;
  if (const Pause* pause = Pause::Current.get()) {
    if (GameObject* modes = pause->modes.get()) modes->SetActive(true);
    CanvasOff(pause->buttons.get());
  }
  if (panels != nullptr) CanvasOff(panels->CrystalsCont.get());
}

namespace {

const bool kRegistered = RegisterComponent<ExitButton>(
    "ExitButton", [](auto& t) { t.Operation("ExitClicked", &ExitButton::ExitClicked); });

}  // namespace
}  // namespace fennec
