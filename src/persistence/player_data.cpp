#include "persistence/player_data.h"

#include <cmath>

#include "platform/math/mathf.h"

namespace fennec {

float PlayerData::ExperienceSpan(int level) {
  return Mathf::RoundToEven(Mathf::Pow(1.25f, static_cast<float>(level)) * 400.0f / 10.0f) * 10.0f;
}

int PlayerData::LevelOf(float fullExperience) {
  int level = 0;
  float threshold = ExperienceSpan(0);
  // The spans overflow to infinity near level 370; stopping there keeps an infinite
  // FullExperience (a damaged file can hold one) from looping for ever.
  while (fullExperience >= threshold && std::isfinite(threshold)) {
    ++level;
    threshold += ExperienceSpan(level);
  }
  return level;
}

int PlayerData::GetCurrentLevel() const { return LevelOf(FullExperience); }

float PlayerData::GetMaxExpForCurrentLevel() const { return ExperienceSpan(GetCurrentLevel()); }

float PlayerData::GetMaxFullExpForCurrentLevel() const {
  const int level = GetCurrentLevel();
  float sum = 0;
  for (int k = 0; k <= level; ++k) sum += ExperienceSpan(k);
  return sum;
}

float PlayerData::GetExpForCurrentLevel() const {
  return GetMaxExpForCurrentLevel() - (GetMaxFullExpForCurrentLevel() - FullExperience);
}

}  // namespace fennec
