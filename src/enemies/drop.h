#pragma once

#include <cstdint>

#include "enemies/dropped_item_type.h"
#include "platform/scene/component.h"

namespace fennec {

// The loot of an enemy or a breakable: on "DropItems" (its death, its breaking) it
// throws out balls of health, energy, experience and their maxima, and time bonuses,
// each kind by its own chance, scattered over the object's size. An amount is split
// into full balls and one smaller ball for the rest.
class Drop : public Component {
 public:
  static constexpr float HEALTH_PER_BALL = 30;
  static constexpr float MAX_HEALTH_PER_BALL = 10;
  static constexpr float ENERGY_PER_BALL = 30;
  static constexpr float MAX_ENERGY_PER_BALL = 10;
  static constexpr float EXPERIENCE_PER_BALL = 50;
  static constexpr float TIME_PER_BALL = 1;
  static constexpr float TIME2_PER_BALL = 3;
  static constexpr float TIME3_PER_BALL = 6;
  static constexpr float MAX_BALL_SCALE = 2;
  static constexpr float MIN_BALL_SCALE = 1;
  // A mistyped amount (a million experience) must not flood the level: past this many
  // balls of a kind the rest goes into the last one.
  static constexpr int kMostBalls = 50;
  static constexpr float kDefaultSize = 3;  // units of the spill box when the size is unusable
  static constexpr float kLargestSize = 10;
  static constexpr float kDepth = -5;  // z offset of the spilled items

  // ---- level data: amounts, and chances in per cent ----
  float HealthValue = 0;
  float MaxHealthValue = 0;
  float EnergyValue = 0;
  float MaxEnergyValue = 0;
  float ExperienceValue = 0;
  bool enableRigidBody = false;  // time bonuses fall to the ground instead of floating
  int32_t HealthProbability = 0;
  int32_t MaxHealthProbability = 0;
  int32_t EnergyProbability = 0;
  int32_t MaxEnergyProbability = 0;
  int32_t ExperienceProbability = 0;
  int32_t TimerProbability = 0;
  int32_t Timer2Probability = 0;
  int32_t Timer3Probability = 0;

  // ---- the spill box, set at start, and the last offset drawn ----
  float height = 0;
  float width = 0;
  float deltaY = 0;
  float deltaX = 0;

  void Start() override;
  // Answers "DropItems".
  void DropItems();

 private:
  static constexpr int32_t TimerValue = 1;
  static constexpr int32_t Timer2Value = 3;
  static constexpr int32_t Timer3Value = 6;

  bool Drawn(int32_t probability);
  void DropKind(float value, float perBall, DroppedItemType type, GameObject* templ);
  void Spawn(GameObject* templ, DroppedItemType type, float value, float scale);
  void SpawnTimer(GameObject* templ);
};

}  // namespace fennec
