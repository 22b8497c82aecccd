#pragma once

#include "platform/scene/object.h"

namespace fennec {

class BarScript;

// A bounded number (health, energy, experience) that mirrors itself onto an on-screen
// bar. Writes through CurrentVal clamp to 0..maxValue; writing MaxValue does not
// re-clamp the current value. Without a bar it works as a plain number.
struct Stat {
  Ref<BarScript> bar;
  float initialMaxValue = 0;  // the maximum at the base level; the bar scales its width by it
  float maxValue = 0;
  float currentVal = 0;
  float savedValue = 0;  // what Save remembered for Restore

  float CurrentVal() const { return currentVal; }
  // Stores the value clamped to [0, maxValue] and shows it on the bar.
  void SetCurrentVal(float value);
  float MaxValue() const { return maxValue; }
  void SetMaxValue(float value);
  float InitialMaxValue() const { return initialMaxValue; }
  void SetInitialMaxValue(float value);

  // Writes the maximum, the initial maximum and the value again (in that order, so the
  // bar receives all three), then remembers the value.
  void Initialize();
  void Save() { savedValue = currentVal; }
  void Restore() { SetCurrentVal(savedValue); }
  void RestoreMaximum() { SetCurrentVal(maxValue); }
};

}  // namespace fennec
