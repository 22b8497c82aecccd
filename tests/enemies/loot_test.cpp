#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "enemies/chest.h"
#include "enemies/drop.h"
#include "enemies/dropped_item.h"
#include "flow/countdown.h"
#include "flow/level_goals.h"
#include "hero/hero_level.h"
#include "mechanisms/activate_object.h"
#include "persistence/save_game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/scene.h"
#include "support/allocation_counter.h"

namespace fennec {
namespace {

// The loot templates the way a level registers them, the ledger, and what the test adds.
const char* const kLoot = R"(
    { "name": "Prefabs",
      "components": [ { "type": "PrefabManager", "HealthItem": "template:HealthItem", "EnergyItem": "template:EnergyItem",
                        "MaxHPItem": "template:MaxHPItem", "MaxMPItem": "template:MaxMPItem",
                        "ExperienceItem": "template:ExperienceItem", "TimerItem": "template:TimerItem",
                        "TimerItem2": "template:TimerItem2", "TimerItem3": "template:TimerItem3",
                        "Crystal": "template:Crystal", "DropItemText": "template:DropItemText" } ] },
    { "name": "Goals", "components": [ { "type": "LevelGoals" } ] })";

class LootLevel : public test::HeroLevel {
 public:
  explicit LootLevel(const std::string& objects = "", const std::string& hero = "")
      : HeroLevel(objects.empty() ? kLoot : std::string(kLoot) + ", " + objects, hero) {}

  // The live copies of a template at the scene's root.
  std::vector<GameObject*> Copies(const std::string& name) {
    std::vector<GameObject*> found;
    Scene& scene = *e().scenes().activeScene();
    for (size_t i = 0; i < scene.rootCount(); ++i) {
      GameObject& o = scene.root(i);
      if (o.name() == name && o.activeInHierarchy() && !o.destroyQueued()) found.push_back(&o);
    }
    return found;
  }
  // Puts the first copy of a template lying beside the hero at the hero's middle.
  void Bring(const std::string& name) { Copies(name).front()->transform().SetPosition({0, 0.6f, 0}); }
  std::vector<std::string> Labels() {
    std::vector<std::string> texts;
    for (GameObject* l : Copies("DropItemText")) texts.push_back(l->GetComponentInChildren<TextMesh>()->text);
    return texts;
  }
  // A template copy at (x, y) with the item's fields.
  static std::string Item(const std::string& templ, float x, float y, const std::string& fields = "",
                          const std::string& extra = "") {
    return R"({ "template": ")" + templ + R"(", "position": [)" + std::to_string(x) + ", " +
           std::to_string(y) + R"(, 0], "components": [ { "type": "DroppedItem")" +
           (fields.empty() ? "" : ", " + fields) + " }" + (extra.empty() ? "" : ", " + extra) + " ] }";
  }
};

// A spiller far from the hero, so that nothing it throws out is picked up.
const char* const kSpiller = R"(
    { "name": "Spiller", "position": [15, 0, 0],
      "components": [ { "type": "Drop" } ] })";

struct Spill {
  float value;
  const char* templ;
  std::vector<float> values;  // each ball, in the order spilled
  std::vector<float> scales;
};

// Full balls first, then one for the rest, scaled by how much of a ball it holds but
// never below 1; a mistyped amount spills no more than 50 balls, the rest in the last.
TEST(Drop, SplitsAnAmountIntoFullBallsAndTheRest) {
  std::vector<float> fifty(49, 50.0f);
  fifty.push_back(1000000 - 49 * 50);
  const Spill cases[] = {
      {120, "ExperienceItem", {50, 50, 20}, {2, 2, 1}},
      {45, "HealthItem", {30, 15}, {2, 1}},
      {100, "ExperienceItem", {50, 50}, {2, 2}},
      {40, "ExperienceItem", {40}, {1.6f}},
      {0, "HealthItem", {}, {}},
      {-5, "HealthItem", {}, {}},
      {1000000, "ExperienceItem", fifty, std::vector<float>(50, 2.0f)},
  };
  for (const Spill& c : cases) {
    LootLevel level(kSpiller);
    level.Begin();
    Drop& drop = *level.Find("Spiller").GetComponent<Drop>();
    const bool health = std::string(c.templ) == "HealthItem";
    (health ? drop.HealthValue : drop.ExperienceValue) = c.value;
    (health ? drop.HealthProbability : drop.ExperienceProbability) = 100;
    drop.DropItems();
    std::vector<float> values, scales;
    for (GameObject* ball : level.Copies(c.templ)) {
      values.push_back(ball->GetComponent<DroppedItem>()->Value);
      scales.push_back(ball->transform().localScale().x);
      const Vector3 at = ball->transform().position();
      EXPECT_LE(std::abs(at.x - 15), drop.width / 2) << c.value;
      EXPECT_EQ(at.z, Drop::kDepth);
    }
    EXPECT_EQ(values, c.values) << c.value;
    EXPECT_EQ(scales, c.scales) << c.value;
  }
}

// A kind with no chance never spills; each chance is drawn alone; the maxima keep their
// template's scale.
TEST(Drop, EachKindByItsOwnChance) {
  LootLevel level(kSpiller);
  level.Begin();
  Drop& drop = *level.Find("Spiller").GetComponent<Drop>();
  drop.HealthValue = 30;
  drop.HealthProbability = 0;
  drop.MaxHealthValue = 25;
  drop.MaxHealthProbability = 100;
  drop.Timer3Probability = 100;
  int half = 0;
  drop.EnergyValue = 30;
  drop.EnergyProbability = 50;
  for (int i = 0; i < 200; ++i) {
    const size_t before = level.Copies("EnergyItem").size();
    drop.DropItems();
    half += static_cast<int>(level.Copies("EnergyItem").size() - before);
    level.Run(1);
  }
  EXPECT_TRUE(level.Copies("HealthItem").empty());
  EXPECT_EQ(level.Copies("MaxHPItem").size(), 600u);  // 10, 10 and 5 each time
  EXPECT_EQ(level.Copies("TimerItem3").size(), 200u);
  EXPECT_GT(half, 70);
  EXPECT_LT(half, 130);
  for (GameObject* ball : level.Copies("MaxHPItem")) EXPECT_EQ(ball->transform().localScale().x, 1);
}

// Touched, a pickup gives its value once, whatever touches it after, and then flies
// off and goes within about half a second.
TEST(DroppedItem, GivesItsValueOnceAndGoes) {
  LootLevel level(LootLevel::Item("HealthItem", 6, 0.6f, R"("Value": 30)"));
  level.Begin();
  FenechStats& hero = level.stats();
  hero.health.SetCurrentVal(40);
  level.Bring("HealthItem");
  const int frames = level.RunUntil([&] { return level.Copies("HealthItem").empty(); }, 120);
  EXPECT_EQ(hero.health.CurrentVal(), 70);
  EXPECT_GT(frames, 10);
  EXPECT_LT(frames, 40) << "about 0.4 s of growth at 60 frames a second";
  EXPECT_EQ(level.Labels(), std::vector<std::string>{"+30 hp"});

  LootLevel again(LootLevel::Item("EnergyItem", 6, 0.6f, R"("Value": 30)"));
  again.Begin();
  DroppedItem& item = *again.Copies("EnergyItem").front()->GetComponent<DroppedItem>();
  again.stats().energy.SetCurrentVal(0);
  auto& heroShape = *again.hero().GetComponentInChildren<Collider2D>();
  item.OnTriggerEnter2D(heroShape);
  again.Run(1);
  item.OnTriggerEnter2D(heroShape);
  item.GiveValue();
  again.Run(1);
  EXPECT_EQ(again.stats().energy.CurrentVal(), 30);
  EXPECT_TRUE(again.stats().HasMagic);
}

struct Given {
  const char* what;
  const char* item;   // a scene entry's template and fields
  bool bonus;         // the booster of the kind
  const char* label;  // the label, and the effect checked below
};

// Each kind reaches the hero through the hero's own operations; the boosters double
// the experience and add a second to the time, counted once.
TEST(DroppedItem, EachKindAndItsLabel) {
  const Given cases[] = {
      {"experience", R"("Value": 50)", false, "+50 exp"},
      {"experience doubled", R"("Value": 50)", true, "+100 exp"},
      {"time", R"("ItemType": "Timer3", "Value": 6)", false, "+6"},
      {"time and a second", R"("ItemType": "Timer3", "Value": 6)", true, "+7"},
      {"crystals", R"("ItemType": "Coins", "Value": 3)", false, "+3"},
      {"max health", R"("ItemType": "MaxHealth", "Value": 10)", false, "+10 max hp"},
      {"bottle", R"("ItemType": "HpBottle", "Value": 1)", false, ""},
  };
  for (const Given& c : cases) {
    const std::string what = c.what;
    const bool time = what.starts_with("time");
    const std::string clock =
        R"({ "name": "AdventureManager", "components": [ { "type": "Countdown", "timeLeft": 60, "player": "Hero" } ] })";
    const std::string templ = time ? "TimerItem3" : what == "crystals" ? "Crystal" : "ExperienceItem";
    LootLevel level(LootLevel::Item(templ, 6, 0.6f, c.item) + (time ? ", " + clock : ""));
    level.Begin();
    FenechStats& hero = level.stats();
    if (time) hero.bonusTime = c.bonus;
    if (what.starts_with("experience")) hero.bonusExp = c.bonus;
    const float experience = hero.FullExperience, crystals = hero.FullCrystals,
                saved = level.saved().FullCrystals;
    const float maxHealth = hero.health.MaxValue(), bottles = hero.HpBottles;
    level.Bring(templ);
    level.RunSeconds(0.2);
    EXPECT_EQ(level.Labels(), std::vector<std::string>{c.label}) << what;
    if (what.starts_with("experience")) {
      EXPECT_EQ(hero.FullExperience - experience, c.bonus ? 100 : 50) << what;
    } else if (time) {
      EXPECT_EQ(level.Find("AdventureManager").GetComponent<Countdown>()->timeLeft, c.bonus ? 67 : 66)
          << what;
    } else if (what == "crystals") {
      EXPECT_EQ(hero.FullCrystals - crystals, 3);
      EXPECT_EQ(level.saved().FullCrystals - saved, 3);
    } else if (what == "max health") {
      EXPECT_EQ(hero.health.MaxValue() - maxHealth, 10);
    } else {
      EXPECT_EQ(hero.HpBottles - bottles, 1);
    }
  }
}

// Outside an adventure level there is no clock: a time item gives nothing.
TEST(DroppedItem, ATimeItemWithoutAClockGivesNothing) {
  LootLevel level(LootLevel::Item("TimerItem", 0, 0.6f));
  level.Begin();
  level.RunSeconds(0.2);
  EXPECT_EQ(level.Labels(), std::vector<std::string>{""});
}

// A crystal placed in the level is remembered by its id once taken, and only once;
// id 0 is never remembered.
TEST(DroppedItem, ARememberedCrystalIsNotedOnce) {
  LootLevel level(
      LootLevel::Item("Crystal", 0, 0.6f, "", R"({ "type": "SaveDestroyedObject", "Id": 12 })") + ", " +
      LootLevel::Item("Crystal", 0.2f, 0.6f, "", R"({ "type": "SaveDestroyedObject", "Id": 0 })"));
  level.Begin();
  level.RunSeconds(0.1);
  std::vector<GameObject*> crystals = level.Copies("Crystal");
  for (GameObject* c : crystals) c->GetComponent<DroppedItem>()->GiveValue();
  level.RunSeconds(1);
  EXPECT_TRUE(level.Copies("Crystal").empty());
  EXPECT_EQ(LevelGoals::Current->SaveDestroyedObjects, std::vector<int32_t>{12});
  EXPECT_EQ(LevelGoals::Current->crystalsPickedNow, 2);
}

// The label rises and fades out over 2 s in its own colour: a red health label stays
// red as it fades.
TEST(DroppedItemText, FadesInItsOwnColour) {
  LootLevel level(LootLevel::Item("HealthItem", 6, 0.6f, R"("Value": 30)"));
  level.Begin();
  level.Bring("HealthItem");
  level.RunUntil([&] { return !level.Copies("DropItemText").empty(); }, 30);
  GameObject& label = *level.Copies("DropItemText").front();
  const TextMesh& mesh = *label.GetComponentInChildren<TextMesh>();
  const float y0 = label.transform().position().y;
  level.RunSeconds(1);
  EXPECT_EQ(mesh.sortingLayerName, "Obsticle");
  const Color drawn{mesh.color.r * mesh.material.color.r, mesh.color.g * mesh.material.color.g,
                    mesh.color.b * mesh.material.color.b, mesh.color.a * mesh.material.color.a};
  EXPECT_NEAR(drawn.r, 214.0f / 255, 1e-4);
  EXPECT_EQ(drawn.g, 0);
  EXPECT_EQ(drawn.b, 0);
  EXPECT_NEAR(drawn.a, 0.5f, 0.03f);
  EXPECT_GT(label.transform().position().y, y0 + 0.5f);
  level.RunSeconds(1.1);
  EXPECT_TRUE(level.Copies("DropItemText").empty());
}

// Lying, flying and labelling come from the pools once warm: a steady stream of loot
// allocates nothing.
TEST(DroppedItem, WarmLootAllocatesNothing) {
  // Small, so that everything it spills lands on the hero.
  LootLevel level(R"({ "name": "Spiller", "position": [0, 0.3, 0],
      "components": [ { "type": "Renderer", "size": [0.3, 0.3] }, { "type": "Drop" } ] })");
  level.Begin();
  Drop& drop = *level.Find("Spiller").GetComponent<Drop>();
  drop.HealthValue = 60;
  drop.HealthProbability = 100;
  auto cycle = [&] {
    for (int i = 0; i < 180; ++i) {  // longer than a label lives, so the pools fill
      if (i % 20 == 0) drop.DropItems();
      level.stats().health.SetCurrentVal(10);
      level.Run(1);
    }
  };
  cycle();
  cycle();
  test::AllocationCounter counter;
  cycle();
  EXPECT_EQ(counter.allocations(), 0u);
}

// The hero opens a chest by standing at it and pressing "Activate": the chest notes its
// id, loses its collider, and its bottles land and can be taken. Id 0 opens as well,
// and is not noted.
TEST(Chest, OpensAndReleasesItsBottles) {
  for (const int32_t id : {5, 0}) {
    LootLevel level(
        R"({ "template": "Chest", "position": [0, 0.4, 0], "components": [ { "type": "Chest", "Id": )" +
        std::to_string(id) + " } ] }");
    level.Begin();
    const float bottles = level.stats().HpBottles;
    GameObject& chest = level.Find("Chest");
    level.Run(2);
    level.Hold("Activate", true);
    level.Run(1);
    level.Hold("Activate", false);
    level.RunSeconds(3);
    EXPECT_TRUE(chest.GetComponent<ActivateObject>()->activated) << id;
    EXPECT_FALSE(chest.GetComponent<CircleCollider2D>()->enabled()) << id;
    EXPECT_EQ(LevelGoals::Current->OpenedChests, id == 0 ? std::vector<int32_t>{} : std::vector<int32_t>{id});
    EXPECT_EQ(level.stats().HpBottles - bottles, 1) << id << ": the bottles reach the hero standing there";
  }
}

// A chest the saved run had opened starts open without a sound, its collider off and
// its bottles gone: nothing to take again.
TEST(Chest, ARestoredChestIsOpenedSilentlyAndEmpty) {
  LootLevel level(
      R"({ "template": "Chest", "position": [0, 0.4, 0], "components": [ { "type": "Chest", "Id": 5 } ] })");
  SaveGameManager& saves = SaveGameManager::Instance();
  saves.CurrentGameType = GameType::HISTORY;
  saves.CurrentLevelNumber = 1;
  auto& levels = saves.GameData.Levels;
  levels.emplace();
  levels->emplace_back(LevelData{});
  (*levels)[0]->LevelNumber = 1;
  (*levels)[0]->OpenedChests = {{5}};
  level.Begin();
  const float bottles = level.stats().HpBottles;
  GameObject& chest = level.Find("Chest");
  EXPECT_TRUE(chest.GetComponent<Chest>()->restored());
  EXPECT_TRUE(chest.GetComponent<ActivateObject>()->activated);
  EXPECT_FALSE(chest.GetComponent<CircleCollider2D>()->enabled());
  EXPECT_FALSE(chest.GetComponent<AudioSource>()->isPlaying());
  level.RunSeconds(3);
  EXPECT_EQ(level.stats().HpBottles, bottles);
  EXPECT_EQ(LevelGoals::Current->OpenedChests, std::vector<int32_t>{5});
}

}  // namespace
}  // namespace fennec
