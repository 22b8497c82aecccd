/*
 * Checks what an enemy's death sets off: a delayed activation, the release of a held ring, and an
 * object brought into the level. The tests kill the enemy by setting its health to zero and then
 * run frames until the components notice. The second test also depends on the shared save data,
 * which has to be filled in before the engine runs, because the level reads it to decide which
 * objects were already taken.
 */
#include "mechanisms/death_activate_object.h"

#include <gtest/gtest.h>

#include "combat/basic_stats.h"
#include "flow/level_goals.h"
#include "flow/save_destroyed_object.h"
#include "mechanisms/enable_object.h"
#include "persistence/save_game_manager.h"
#include "platform/scene/transform.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// An enemy with full health at (5, 2, 0); it keeps references to an object the engine owns, so the
// engine must outlive it.
struct Enemy {
  explicit Enemy(Engine& e) : object(e.CreateObject("Enemy")), stats(object.AddComponent<BasicStats>()) {
    stats.health.maxValue = 10;
    stats.health.currentVal = 10;
    object.transform().SetPosition({5, 2, 0});
  }
  GameObject& object;
  BasicStats& stats;
};

// A death switches the activator on activationDelay seconds later, and at once sets free
// the ring it held where it hangs; ActivateIT needs no death.
TEST(DeathActivateObject, ADeathActivatesAfterTheDelayAndReleasesTheRing) {
  test::TestEngine engine;
  Enemy enemy(*engine);
  GameObject& ring = engine->CreateObject("Ring", &enemy.object);
  ring.transform().SetLocalPosition({0, 1, 0});
  ring.SetActive(false);
  auto& onDeath = enemy.object.AddComponent<DeathActivateObject>();
  onDeath.activationDelay = 0.5f;
  onDeath.ring = &ring;
  auto& eager = engine->CreateObject("Eager").AddComponent<DeathActivateObject>();
  eager.ActivateIT = true;
  engine.Run(30);
  EXPECT_FALSE(onDeath.activated);
  EXPECT_TRUE(eager.activated) << "no stats, no death: ActivateIT alone";

  enemy.stats.health.currentVal = 0;
  engine.Run(1);
  EXPECT_TRUE(ring.activeSelf());
  EXPECT_EQ(ring.transform().parent(), nullptr);
  // The enemy's height of 2 plus the ring's local 1 gives 3, so detaching must keep the world
  // position.
  EXPECT_FLOAT_EQ(ring.transform().position().y, 3) << "it stays where it hung";
  // Now 26 frames past the death, short of the half second, though 56 frames since the start; the
  // next 6 make 32 and pass it. The delay therefore counts from the death.
  engine.Run(25);
  EXPECT_FALSE(onDeath.activated);
  engine.Run(6);
  EXPECT_TRUE(onDeath.activated);
}

// The enemy's death brings its object into the level, unless the saved run lists that
// object as taken: then the level's restore has removed it, and nothing comes.
TEST(EnableObject, ReleasesItsObjectOnlyIfNotTakenBefore) {
  for (const bool takenBefore : {false, true}) {
    SaveGameManager::ResetForTesting();
    SaveGameManager& saves = SaveGameManager::Instance();
    saves.CurrentGameType = GameType::HISTORY;
    saves.CurrentLevelNumber = 1;
    auto& levels = saves.GameData.Levels;
    levels.emplace();
    levels->emplace_back(LevelData{});
    (*levels)[0]->LevelNumber = 1;
    (*levels)[0]->SaveDestroyedObjects = takenBefore ? std::vector<int32_t>{3, 7} : std::vector<int32_t>{3};

    test::TestEngine engine;
    engine->CreateObject("Level").AddComponent<LevelGoals>();
    Enemy enemy(*engine);
    GameObject& key = engine->CreateObject("Key");
    key.AddComponent<SaveDestroyedObject>().Id = 7;
    key.SetActive(false);
    // The key may be destroyed during the run, so its survival is read through this Ref, which
    // turns null, and the plain reference is used only where the key still exists.
    Ref<GameObject> keyRef = &key;
    enemy.object.AddComponent<EnableObject>().Eobject = &key;
    engine.Run(5);
    EXPECT_EQ(keyRef.get() == nullptr, takenBefore);
    if (!takenBefore) {
      EXPECT_FALSE(key.activeSelf()) << "not before the death";
    }
    enemy.stats.health.currentVal = 0;
    engine.Run(2);
    if (takenBefore) {
      EXPECT_EQ(keyRef.get(), nullptr) << "taken in an earlier visit";
    } else {
      ASSERT_NE(keyRef.get(), nullptr);
      EXPECT_TRUE(key.activeSelf());
    }
    // Current is static and would otherwise carry this pass's level into the next one.
    LevelGoals::Current = nullptr;
    SaveGameManager::ResetForTesting();
  }
}

}  // namespace
}  // namespace fennec
