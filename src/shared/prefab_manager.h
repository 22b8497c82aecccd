#pragma once

#include <string>

#include "platform/content/text_asset.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

class GameObject;

// The scene's registry of object templates, dialog files and fonts. Level data fills
// the slots; game code reaches them through Instance().
class PrefabManager : public Component {
 public:
  // The first PrefabManager of the scene, found on first use and kept while it lives;
  // nullptr when the scene has none.
  static PrefabManager* Instance();

  // Object templates.
  Ref<GameObject> Slizen;
  Ref<GameObject> BG1;
  Ref<GameObject> BG2;
  Ref<GameObject> HealthItem;
  Ref<GameObject> EnergyItem;
  Ref<GameObject> MaxHPItem;
  Ref<GameObject> MaxMPItem;
  Ref<GameObject> ExperienceItem;
  Ref<GameObject> TimerItem;
  Ref<GameObject> TimerItem2;
  Ref<GameObject> TimerItem3;
  Ref<GameObject> Spider;
  Ref<GameObject> Ruins;
  Ref<GameObject> Bat;
  Ref<GameObject> DropItemText;
  Ref<GameObject> SpiderBossSkill;
  Ref<GameObject> EnemyDamage;
  Ref<GameObject> FenechDamage;
  Ref<GameObject> EnemyBlock;
  Ref<GameObject> EntSkill;
  Ref<GameObject> EnigmaSkill;
  Ref<GameObject> SpiderRedSkill;
  Ref<GameObject> AwardCup;
  Ref<GameObject> Oil;
  Ref<GameObject> Crystal;

  // Dialog files, one per language.
  TextAsset DialogsEng;
  TextAsset DialogsRus;
  TextAsset DialogsGer;
  TextAsset DialogsAra;
  TextAsset DialogsFra;
  TextAsset DialogsEsp;
  TextAsset DialogsIta;
  TextAsset DialogsJap;
  TextAsset DialogsKor;
  TextAsset DialogsPort;
  TextAsset DialogsPol;

  // Font names.
  std::string Hobo;
  std::string HoboCyr;
  std::string Sans;
};

}  // namespace fennec
