#pragma once

#include <cstdint>
#include <string_view>

#include "persistence/level_data.h"

namespace fennec {

// The hero's progress: the root of "/PlayerData.db". Every member is 0, false or
// absent until set (which is what a file lacking a member leaves it); the record of
// a new game is SaveGameManager's to make.
struct PlayerData {
  int32_t AdditionalLives = 0;  // extra lives bought; the hero has AdditionalLives + 1
  float AdditionalHealth = 0;   // added to the hero's base maximum health
  float AdditionalEnergy = 0;   // added to the hero's base maximum energy
  float FullExperience = 0;     // all experience ever gained; the hero level comes from it
  float FullCrystals = 0;       // crystals owned, the currency
  int32_t LevelUpPoints = 0;    // skill points not yet spent
  int32_t HealthPoints = 0;     // skill points spent, by skill
  int32_t EnergyPoints = 0;
  int32_t AttackPoints = 0;
  int32_t MagicPoints = 0;
  float HpBottles = 0;  // bottles and potions owned (whole numbers)
  float MpBottles = 0;
  float Immortality = 0;
  bool HasSword = false;
  bool HasMagic = false;
  int32_t DamageBoosters = 0;  // adventure boosters owned
  int32_t HealthBoosters = 0;
  int32_t ExpBoosters = 0;
  int32_t CrystalsBoosters = 0;
  int32_t TimeBoosters = 0;  // carried in the file; nothing reads or changes it
  bool Item1 = false;        // reward items owned
  bool Item2 = false;
  bool Item3 = false;
  bool Item4 = false;
  SavedList<int32_t> BoosterChests;  // ids of adventure chests already consumed

  // The hero level and its experience, from FullExperience alone. Level L spans
  // ExperienceSpan(L) points; level 1 begins at 400, level 2 at 900, level 3 at 1520.
  int GetCurrentLevel() const;
  // The experience span of the current level.
  float GetMaxExpForCurrentLevel() const;
  // The total experience at which the next level begins.
  float GetMaxFullExpForCurrentLevel() const;
  // Experience gained within the current level.
  float GetExpForCurrentLevel() const;

  // round(1.25^L * 400 / 10) * 10 in single precision, halves to even: 400, 500, 620, ...
  static float ExperienceSpan(int level);
  // The hero level reached with this much experience in all.
  static int LevelOf(float fullExperience);

  bool operator==(const PlayerData&) const = default;

  // The class name the save files carry, and every member under its save-file name,
  // in save-file order: f(name, member).
  static constexpr std::string_view kClassName = "PlayerData";
  template <class Self, class F>
  static void Fields(Self& s, F&& f) {
    f("AdditionalLives", s.AdditionalLives);
    f("AdditionalHealth", s.AdditionalHealth);
    f("AdditionalEnergy", s.AdditionalEnergy);
    f("FullExperience", s.FullExperience);
    f("FullCrystals", s.FullCrystals);
    f("LevelUpPoints", s.LevelUpPoints);
    f("HealthPoints", s.HealthPoints);
    f("EnergyPoints", s.EnergyPoints);
    f("AttackPoints", s.AttackPoints);
    f("MagicPoints", s.MagicPoints);
    f("HpBottles", s.HpBottles);
    f("MpBottles", s.MpBottles);
    f("Immortality", s.Immortality);
    f("HasSword", s.HasSword);
    f("HasMagic", s.HasMagic);
    f("DamageBoosters", s.DamageBoosters);
    f("HealthBoosters", s.HealthBoosters);
    f("ExpBoosters", s.ExpBoosters);
    f("CrystalsBoosters", s.CrystalsBoosters);
    f("TimeBoosters", s.TimeBoosters);
    f("Item1", s.Item1);
    f("Item2", s.Item2);
    f("Item3", s.Item3);
    f("Item4", s.Item4);
    f("BoosterChests", s.BoosterChests);
  }
};

}  // namespace fennec
