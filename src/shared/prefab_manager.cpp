/*
 * Exposes the component's template, dialog and font slots to the engine by name, and finds the
 * instance that game code asks for. The dialog and font slots are read by the dialog box and the
 * subtitles, which choose among them by language.
 */
#include "shared/prefab_manager.h"

#include "platform/core/engine.h"
#include "platform/reflection/reflect.h"

namespace fennec {
namespace {

// The initialiser is run for its side effect, the registration. Each string is the name the slot
// is known by, so it has to change together with the data that uses it.
const bool kRegistered = RegisterComponent<PrefabManager>("PrefabManager", [](auto& t) {
  using P = PrefabManager;
  t.Field("Slizen", &P::Slizen);
  t.Field("BG1", &P::BG1);
  t.Field("BG2", &P::BG2);
  t.Field("HealthItem", &P::HealthItem);
  t.Field("EnergyItem", &P::EnergyItem);
  t.Field("MaxHPItem", &P::MaxHPItem);
  t.Field("MaxMPItem", &P::MaxMPItem);
  t.Field("ExperienceItem", &P::ExperienceItem);
  t.Field("TimerItem", &P::TimerItem);
  t.Field("TimerItem2", &P::TimerItem2);
  t.Field("TimerItem3", &P::TimerItem3);
  t.Field("Spider", &P::Spider);
  t.Field("Ruins", &P::Ruins);
  t.Field("Bat", &P::Bat);
  t.Field("DropItemText", &P::DropItemText);
  t.Field("SpiderBossSkill", &P::SpiderBossSkill);
  t.Field("EnemyDamage", &P::EnemyDamage);
  t.Field("FenechDamage", &P::FenechDamage);
  t.Field("EnemyBlock", &P::EnemyBlock);
  t.Field("EntSkill", &P::EntSkill);
  t.Field("EnigmaSkill", &P::EnigmaSkill);
  t.Field("SpiderRedSkill", &P::SpiderRedSkill);
  t.Field("AwardCup", &P::AwardCup);
  t.Field("Oil", &P::Oil);
  t.Field("Crystal", &P::Crystal);
  t.Field("DialogsEng", &P::DialogsEng);
  t.Field("DialogsRus", &P::DialogsRus);
  t.Field("DialogsGer", &P::DialogsGer);
  t.Field("DialogsAra", &P::DialogsAra);
  t.Field("DialogsFra", &P::DialogsFra);
  t.Field("DialogsEsp", &P::DialogsEsp);
  t.Field("DialogsIta", &P::DialogsIta);
  t.Field("DialogsJap", &P::DialogsJap);
  t.Field("DialogsKor", &P::DialogsKor);
  t.Field("DialogsPort", &P::DialogsPort);
  t.Field("DialogsPol", &P::DialogsPol);
  t.Field("Hobo", &P::Hobo);
  t.Field("HoboCyr", &P::HoboCyr);
  t.Field("Sans", &P::Sans);
});

}  // namespace

PrefabManager* PrefabManager::Instance() {
  static Ref<PrefabManager> instance;
  // A Ref whose object is gone compares equal to nullptr, so the search runs again once the old
  // instance has been destroyed; while nothing is found, it is repeated on each call.
  if (instance == nullptr) {
    if (Engine* e = Engine::current()) instance = e->FindObjectOfType<PrefabManager>(true);
  }
  return instance.get();
}

}  // namespace fennec
