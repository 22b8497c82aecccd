#pragma once

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include "persistence/saved_enigma.h"
#include "persistence/saved_stone.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

class ActivateObjectBase;
class LeverArm;

// The run's ledger, one per level scene: goal counters and the ids of what must look
// the same when the player comes back. Checkpoint and level-end saves copy it into
// the level's record.
class LevelGoals : public Component {
 public:
  // The live ledger, set when one starts.
  static Ref<LevelGoals> Current;

  std::vector<int32_t> CheckPoints;           // reached, each once, the latest last
  std::vector<int32_t> SaveDestroyedObjects;  // objects used up in this run
  std::vector<int32_t> LeverArms;             // levers and activators switched
  int32_t EnemiesToKill = 0;                  // the level's goals (level data)
  int32_t KilledEnemies = 0;
  int32_t ChestsToOpen = 0;
  std::vector<int32_t> OpenedChests;
  int32_t CrystalsToPick = 0;
  int32_t PickedCrystals = 0;     // including those of earlier runs
  int32_t crystalsPickedNow = 0;  // picked in this run only
  int32_t Score = 0;              // the run's score, set at the level end

  // The movable stones and the Enigma fight as a checkpoint save stores them. The
  // scene's stones and boss fill them in before a save.
  std::vector<SavedStone> SavedStones;
  std::optional<fennec::SavedEnigma> SavedEnigma;

  // Goal fractions, 0 to 1 (0 when the level sets no goal).
  float PercentOfEnemies() const;
  float PercentOfChests() const;
  float PercentOfCrystals() const;

  // Fills SavedStones with every movable stone of the scene where it stands now, in
  // scene order: what a checkpoint save stores.
  void SnapshotStones();

  // For a chest as it starts: whether the saved run had opened it, so that it shows
  // itself open.
  bool WasChestOpened(int32_t id) const { return savedChests_.contains(id); }

  // Becomes the live ledger.
  void Awake() override;
  // When the level has a saved record, carries on from it:
  // the counters, the checkpoints reached, and the scene put back as it was left (used
  // up objects removed, levers switched silently, stones moved to their saved places).
  void Start() override;
  // Notes the id of every remembered lever that came on since the last frame.
  void Update() override;

 private:
  void Restore();
  void WatchLevers();

  // The scene's remembered levers, watched as every watcher of an activator is.
  struct WatchedLever {
    Ref<LeverArm> lever;
    Ref<ActivateObjectBase> activator;
    bool noted = false;  // on, and its id in LeverArms
  };
  std::vector<WatchedLever> levers_;

  std::unordered_set<int32_t> savedChests_;
};

}  // namespace fennec
