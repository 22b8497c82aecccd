/*
 * Closes the panel through the current menu panels, then has the start options load the selected
 * scene; either step is skipped on its own when its object is absent.
 */
#include "flow/try_again_panel.h"

#include "menus/menu_panels.h"
#include "menus/start_options.h"
#include "platform/reflection/reflect.h"

namespace fennec {

void TryAgainPanel::ContinueClicked() {
  if (MenuPanels* panels = MenuPanels::Current.get()) panels->CloseTryAgainPanel();
  if (StartOptions* options = StartOptions::Current.get()) options->LoadSelectedScene();
}

namespace {
const bool kRegistered = RegisterComponent<TryAgainPanel>(
    "TryAgainPanel", [](auto& t) { t.Operation("ContinueClicked", &TryAgainPanel::ContinueClicked); });
}  // namespace

}  // namespace fennec
