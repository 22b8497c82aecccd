#pragma once

namespace fennec {

// What a pickup gives. Stored as a whole number in level data and templates.
enum class DroppedItemType {
  Health = 0,
  MaxHealth = 1,
  Energy = 2,
  MaxEnergy = 3,
  Experience = 4,
  Coins = 5,  // crystals, the currency
  HpBottle = 6,
  MpBottle = 7,
  Immortality = 8,
  Timer = 9,  // the timers add seconds to an adventure level's countdown
  Timer2 = 10,
  Timer3 = 11,
};

}  // namespace fennec
