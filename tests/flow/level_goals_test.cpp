#include "flow/level_goals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "flow/save_destroyed_object.h"
#include "mechanisms/activate_object.h"
#include "mechanisms/button_controller.h"
#include "mechanisms/lever_arm.h"
#include "persistence/save_game_manager.h"
#include "platform/core/engine.h"
#include "shared/find_in_children.h"
#include "shared/messages.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// Stands in for a chest: as it starts it asks the ledger whether the saved run opened
// it, and an opened one shows itself so by losing its bottles.
class ChestStandIn : public Component {
 public:
  int32_t Id = 0;
  void Start() override {
    const LevelGoals* goals = LevelGoals::Current.get();
    if (goals == nullptr || !goals->WasChestOpened(Id)) return;
    if (GameObject* bottles = FindInChildren(&gameObject(), "Bottles")) engine().Destroy(bottles);
  }
};

class LevelGoalsRestore : public ::testing::Test {
 protected:
  LevelGoalsRestore() {
    SaveGameManager::ResetForTesting();
    SaveGameManager& saves = SaveGameManager::Instance();
    saves.CurrentGameType = GameType::HISTORY;
    saves.CurrentLevelNumber = 1;
  }
  ~LevelGoalsRestore() override {
    LevelGoals::Current = nullptr;
    SaveGameManager::ResetForTesting();
  }

  // Story level 1's record, new.
  static LevelData& Record() {
    auto& levels = SaveGameManager::Instance().GameData.Levels;
    if (!levels) levels.emplace();
    levels->clear();
    levels->emplace_back(LevelData{});
    (*levels)[0]->LevelNumber = 1;
    return *(*levels)[0];
  }

  GameObject& Remembered(const std::string& name, int32_t id) {
    GameObject& g = engine_->CreateObject(name);
    g.AddComponent<SaveDestroyedObject>().Id = id;
    return g;
  }
  ActivateObject& Lever(const std::string& name, int32_t id) {
    GameObject& g = engine_->CreateObject(name);
    g.AddComponent<LeverArm>().Id = id;
    return g.AddComponent<ActivateObject>();
  }
  GameObject& Stone(const std::string& name, int32_t id, Vector3 at) {
    GameObject& g = engine_->CreateObject(name);
    g.transform().SetPosition(at);
    g.AddComponent<ButtonController>().Id = id;
    return g;
  }
  GameObject& Chest(const std::string& name, int32_t id) {
    GameObject& g = engine_->CreateObject(name);
    g.AddComponent<ChestStandIn>().Id = id;
    engine_->CreateObject("Bottles").SetParent(&g);
    return g;
  }
  LevelGoals& Goals() { return engine_->CreateObject("Level").AddComponent<LevelGoals>(); }

  test::TestEngine engine_;
};

// A run saved with objects used up, a lever switched, a stone moved and a chest opened
// comes back that way; what the record does not name stays as the scene has it.
TEST_F(LevelGoalsRestore, PutsTheSceneBackAsTheSavedRunLeftIt) {
  LevelData& r = Record();
  r.KilledEnemies = 3;
  r.PickedCrystals = 7;
  r.CheckPoints = {{1, 2}};
  r.SaveDestroyedObjects = {{12, 99}};
  r.LeverArms = {{3}};
  r.SavedStones = {{SavedStone{5, 5, 2, 0}, SavedStone{5, 9, 9, 0}}};
  r.OpenedChests = {{21}};

  GameObject& unrecorded = Remembered("Pickup0", 0);
  GameObject& taken = Remembered("Pickup12", 12);
  GameObject& present = Remembered("Pickup13", 13);
  ActivateObject& pulled = Lever("Lever3", 3);
  ActivateObject& untouched = Lever("Lever4", 4);
  GameObject& moved = Stone("Stone5", 5, {0, 0, 0});
  GameObject& stays = Stone("Stone6", 6, {1, 1, 0});
  GameObject& opened = Chest("Chest21", 21);
  GameObject& closed = Chest("Chest22", 22);
  LevelGoals& goals = Goals();
  const Ref<GameObject> unrecordedRef = &unrecorded, takenRef = &taken, presentRef = &present;
  engine_.Run(2);

  EXPECT_EQ(LevelGoals::Current.get(), &goals);
  EXPECT_EQ(goals.KilledEnemies, 3);
  EXPECT_EQ(goals.PickedCrystals, 7);
  EXPECT_EQ(goals.CheckPoints, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(goals.SaveDestroyedObjects, (std::vector<int32_t>{12, 99}));
  EXPECT_NE(unrecordedRef.get(), nullptr) << "id 0 is never remembered";
  EXPECT_EQ(takenRef.get(), nullptr);
  EXPECT_NE(presentRef.get(), nullptr);
  EXPECT_TRUE(pulled.activated);
  EXPECT_FALSE(untouched.activated);
  EXPECT_EQ(goals.LeverArms, std::vector<int32_t>{3}) << "a silent switch records nothing more";
  EXPECT_EQ(moved.transform().position(), (Vector3{5, 3, 0})) << "the first saved place, one unit up";
  EXPECT_EQ(stays.transform().position(), (Vector3{1, 1, 0}));
  EXPECT_EQ(FindInChildren(&opened, "Bottles"), nullptr);
  EXPECT_NE(FindInChildren(&closed, "Bottles"), nullptr);
  EXPECT_EQ(goals.OpenedChests, std::vector<int32_t>{21});
}

// The save file is outside input: a stone saved somewhere it cannot be put stays where
// the scene has it, and the others are still placed.
TEST_F(LevelGoalsRestore, SkipsASavedStoneThatCannotBePlaced) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  LevelData& r = Record();
  r.SavedStones = {{SavedStone{1, kNaN, 0, 0}, SavedStone{2, 0, kInf, 0}, SavedStone{3, 2e6f, 0, 0},
                    SavedStone{4, 0, 0, -3e6f}, SavedStone{5, -4, 1, 0}}};
  std::vector<GameObject*> stones;
  for (int32_t id = 1; id <= 5; ++id)
    stones.push_back(&Stone("Stone" + std::to_string(id), id, {0.5f, 0.5f, 0}));
  Goals();
  engine_.Run(1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(stones[i]->transform().position(), (Vector3{0.5f, 0.5f, 0})) << i + 1;
  EXPECT_EQ(stones[4]->transform().position(), (Vector3{-4, 2, 0}));
}

// Without a record there is nothing to carry on from; a second ledger replaces the
// first and removes its object.
TEST_F(LevelGoalsRestore, WithoutARecordStartsEmptyAndReplacesAnOlderLedger) {
  GameObject& taken = Remembered("Pickup12", 12);
  LevelGoals& first = Goals();
  const Ref<GameObject> takenRef = &taken, firstObject = &first.gameObject();
  engine_.Run(1);
  EXPECT_EQ(LevelGoals::Current.get(), &first);
  EXPECT_TRUE(first.CheckPoints.empty());
  EXPECT_EQ(first.KilledEnemies, 0);
  LevelGoals& second = Goals();
  engine_.Run(1);
  EXPECT_EQ(LevelGoals::Current.get(), &second);
  EXPECT_EQ(firstObject.get(), nullptr);
  EXPECT_NE(takenRef.get(), nullptr);
}

// What the writers put in: a remembered object once as it is used up, id 0 never; a
// lever once as it comes on, id 0 too; a checkpoint snapshot of the stones in scene
// order.
TEST_F(LevelGoalsRestore, WritersAppendEachIdOnce) {
  ActivateObject& unnumbered = Lever("Lever0", 0);
  ActivateObject& seven = Lever("Lever7", 7);
  LevelGoals& goals = Goals();
  engine_.Run(1);
  for (const int32_t id : {0, 12, 12}) SendMessage(Remembered("Pickup", id), messages::kUsedUp);
  EXPECT_EQ(goals.SaveDestroyedObjects, std::vector<int32_t>{12});
  EXPECT_TRUE(goals.LeverArms.empty());
  unnumbered.Activate();
  engine_.Run(1);
  unnumbered.Activate();
  seven.Activate();
  engine_.Run(2);
  EXPECT_EQ(goals.LeverArms, (std::vector<int32_t>{0, 7}));
  Stone("Stone8", 8, {1, 2, 3});
  Stone("Stone9", 9, {4, 5, 6});
  goals.SnapshotStones();
  EXPECT_EQ(goals.SavedStones, (std::vector<SavedStone>{{8, 1, 2, 3}, {9, 4, 5, 6}}));
}

}  // namespace
}  // namespace fennec
