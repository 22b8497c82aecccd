#pragma once

#include <string>
#include <vector>

#include "combat/basic_stats.h"
#include "platform/math/vector.h"

namespace fennec {

class FenechCharacterController;
class Renderer;
class Rigidbody2D;
class Text;

// The hero's statistics for one level scene: health, energy and experience with their
// bars; the level derived from the experience and the skill points it gives; crystals,
// lives, bottles and potions; the damage the hero deals and takes, scaled by the
// difficulty; the passive items and the adventure boosters. It copies the persisted
// progress out of PlayerData when it starts; the save operations write it back.
class FenechStats : public BasicStats {
 public:
  static constexpr int BASE_LIVES = 1;
  static constexpr float BASE_HEALTH = 100;
  static constexpr float HEALTH_POINTS_MULTIPLIER = 5;
  static constexpr float BASE_ENERGY = 50;
  static constexpr float ENERGY_POINTS_MULTIPLIER = 5;
  static constexpr float BASE_ATTACK_DAMAGE = 10;
  static constexpr float ATTACK_POINTS_MULTIPLIER = 3;
  static constexpr float BASE_MAGIC_DAMAGE = 16;
  static constexpr float MAGIC_POINTS_MULTIPLIER = 3;
  static constexpr float BASE_EXPERIENCE = 400;
  static constexpr float EXPERIENCE_MULTIPLIER = 1.25f;
  static constexpr float HARDCORE_DAMAGE_MULTIPLIER = 1.1f;
  static constexpr float HARDCORE_ATTACK_MULTIPLIER = 0.85f;

  float BlockDefense = 0;  // percent taken off a hit while the health booster is on
  Stat energy;
  Stat experience;  // progress within the current level
  Ref<Text> livesText;
  Ref<Text> MaxlivesText;
  Ref<Text> ExpText;
  Ref<Text> CrystalsText;    // start: the scene object "CrystalsText"
  Ref<GameObject> Crystals;  // the crystal icon: animation and particles on change
  int currentLives = 0;
  Ref<GameObject> levelUpButton;
  Ref<GameObject> levelUpSvet;  // start: the child "LvlUpSvet" of levelUpButton
  Ref<GameObject> LvlParticle;  // start: the hero's child "LvlParticle"
  std::string normalTexture;    // the hero's skin, and its hit-flash skin
  std::string DamageTexture;
  float AdditionalHealth = 0;
  float AdditionalEnergy = 0;
  float FullExperience = 0;
  float FullCrystals = 0;
  int LevelUpPoints = 0;
  int HealthPoints = 0;
  int EnergyPoints = 0;
  int AttackPoints = 0;
  int MagicPoints = 0;
  float HpBottles = 0;
  float MpBottles = 0;
  float Immortality = 0;
  bool HasSword = false;
  bool HasMagic = false;
  Ref<GameObject> HpBottlesButton;  // start: the scene objects of these names, each
  Ref<GameObject> MpBottlesButton;  // with a child "Amount" (text)
  Ref<GameObject> ImmortalityButton;
  bool UsedImmortal = false;               // an immortality potion (or the victory) is in effect
  Ref<GameObject> PlayerTakeDamageEffect;  // start: the hero's child of this name
  Ref<GameObject> PressButtonTextHP;       // start: the buttons' children of these names,
  Ref<GameObject> PressButtonTextMP;       // each with a fader
  Ref<GameObject> PressButtonTextImm;
  Ref<FenechCharacterController> playerController;
  bool bonusDamage = false;  // the adventure boosters in effect
  bool bonusHealth = false;
  bool bonusExp = false;
  bool bonusCrystals = false;
  bool bonusTime = false;
  bool item1 = false;     // +1 energy every 2 s
  bool item2 = false;     // +1 health every 2 s
  bool item3 = false;     // magic damage × 1.1
  bool item4 = false;     // incoming damage × 0.9, with a block pop-up
  int videoAdsCount = 0;  // taken off the difficulty exponent
  Ref<Renderer> rend;     // start: the renderer of the child "PlayerObject"
  Ref<Rigidbody2D> playerRB;

  // Entry p: the experience from level p to p + 1, for p = 0 .. 49; and the running
  // sums, the total needed to reach level p + 1. Built on first use.
  static const std::vector<int>& LevelExpLimits();
  static const std::vector<int>& LevelFullExpLimits();

  int ExponentOfDifficulty() const;
  float FenechAttackDamageToShow() const;
  float FenechAttackDamageToAply() const;
  float FenechMagicDamageToShow() const;
  float FenechMagicDamageToApply() const;
  float CurrentMaxHealth() const;
  float CurrentMaxEnergy() const;
  int CurrentLives() const { return currentLives; }
  // Stores the value and refreshes the lives labels.
  void SetCurrentLives(int lives);
  int MaxLives() const;

  void GetExperience(float amount);
  // Adds crystals (a payment passes a negative amount) and counts one pick-up.
  void GetCrystals(float amount);
  // Crystals picked up in the level: GetCrystals, and the saved player's crystals
  // raised at once by the same amount.
  void PickUpCrystals(float amount);
  void UpdateHpBottles(float amount);
  void UpdateMpBottles(float amount);
  void UpdateImmortality(float amount);
  void AddMaxHealth(float addHealth, int addHealthPoints);
  void AddMaxEnergy(float addEnergy, int addEnergyPoints);
  void UpdateLevelUpButton();
  void UpdateExpLabels();
  void ResetSkillsAndSave();
  bool HasEnoughEnergy(float neededAmount) const;
  void UseEnergy(float amount);

  void TakeDamage(float damage, float damageToShow, bool canBeBlocked) override;
  // A heavy hit: it lands even inside the invulnerability window, and throws the hero
  // back from `damagerPosition`.
  void TakeExtraDamage(float damage, Vector2 damagerPosition);
  void SaveStats() override;
  void RestoreStats() override;
  // Pops up `damage` from a copy of `popUp` (when there is one) flung upward from the
  // hero, and shakes the camera.
  virtual void ShowDamage(GameObject* popUp, float damage);
  Sequence Blink() override;

  void Start() override;

 private:
  struct Counter {
    float FenechStats::*count;
    Ref<GameObject> FenechStats::*button;
    Ref<GameObject> FenechStats::*hint;
  };
  static const Counter kHpBottles, kMpBottles, kImmortality;

  int CurrentLevel() const;
  float MaxExpForCurrentLevel() const;
  float MaxFullExpForCurrentLevel() const;
  float MaxFullExpForPreviousLevel() const;
  // Steps 2 to 4 of a hit: the scaled amount, with its block and damage pop-ups.
  float ScaledHit(float damage);
  void ShowFenechDamage(float damage);
  void ShowFenechBlock(float damage);
  void ShakeCamera();
  void UpdateCrystalLabels();
  void UpdateCounter(const Counter& counter, float amount);
  Sequence Fadeoutin2sec(Ref<GameObject> hint);
  void UpdateSword();
  void UpdateMagic();
  void ApplyCupItems();
  void ItemsRegeneration();
  Sequence Regeneration();
};

}  // namespace fennec
