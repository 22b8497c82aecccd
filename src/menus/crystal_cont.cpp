#include "menus/crystal_cont.h"

#include "menus/menu_panels.h"
#include "platform/reflection/reflect.h"
#include "platform/scene/game_object.h"
#include "shared/messages.h"

namespace fennec {

void CrystalCont::OnClick() {
  MenuPanels* menus = MenuPanels::Current.get();
  if (menus == nullptr) return;
  auto current = [menus](const Ref<GameObject>& panel) {
    return panel && menus->CurrentPanel.get() == panel.get();
  };
  if (current(menus->ShopPanel)) return;
  // Each test looks at the current panel anew: closing one may make another current.
  if (current(menus->MainMenuPanel)) menus->CloseMainMenuPanel();
  if (current(menus->LevelsListPanel)) menus->CloseLevelsListPanel();
  if (current(menus->SettingsPanel)) menus->CloseSettingsPanel();
  if (current(menus->LevelUpPanel)) menus->CloseLevelUpPanel();
  if (current(menus->ResetSkillsPanel)) menus->CloseResetSkillsPanel();
  if (current(menus->LevelSavedPanel)) menus->CloseLevelSavedPanel();
  if (current(menus->AdventurePanel)) menus->CloseAdventurePanel();
  // The adventure items panel opens the shop its own way, to come back to it after.
  if (GameObject* items = menus->AdventureItemsPanel.get();
      current(menus->AdventureItemsPanel) && SendMessage(*items, "OpenShopPanel") > 0)
    return;
  menus->OpenShopPanel();
}

namespace {

const bool kRegistered = RegisterComponent<CrystalCont>(
    "CrystalCont", [](auto& t) { t.Operation("OnClick", &CrystalCont::OnClick); });

}  // namespace
}  // namespace fennec
