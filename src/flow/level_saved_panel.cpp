/*
 * Passes the continue press on to the current menu panels, which do the closing; without menu
 * panels the press does nothing.
 */
#include "flow/level_saved_panel.h"

#include "menus/menu_panels.h"
#include "platform/reflection/reflect.h"

namespace fennec {

void LevelSavedPanel::ContinueClicked() {
  if (MenuPanels* panels = MenuPanels::Current.get()) panels->CloseLevelSavedPanel();
}

namespace {
const bool kRegistered = RegisterComponent<LevelSavedPanel>(
    "LevelSavedPanel", [](auto& t) { t.Operation("ContinueClicked", &LevelSavedPanel::ContinueClicked); });
}  // namespace

}  // namespace fennec
