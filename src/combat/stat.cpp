/*
 * Keeps a stored number and its bar in step: each setter writes its own field, then passes the
 * result on if a bar is set. Only SetCurrentVal makes the bar work out a fill, so a new maximum
 * reaches the fill with the next write of the value.
 */
#include "combat/stat.h"

#include <algorithm>

#include "combat/bar_script.h"
#include "platform/reflection/reflect.h"

namespace fennec {

void Stat::SetCurrentVal(float value) {
  // max before min, so that a negative maximum still yields 0, never a negative value
  currentVal = std::max(0.0f, std::min(value, maxValue));
  if (BarScript* b = bar.get()) b->SetValue(currentVal);
}

void Stat::SetMaxValue(float value) {
  maxValue = value;
  if (BarScript* b = bar.get()) b->MaxValue = value;
}

void Stat::SetInitialMaxValue(float value) {
  initialMaxValue = value;
  if (BarScript* b = bar.get()) b->InitialMaxValue = value;
}

void Stat::Initialize() {
  // The value must come last: a bar whose MaxValue is still 0 would answer it with an empty fill.
  SetMaxValue(maxValue);
  SetInitialMaxValue(initialMaxValue);
  SetCurrentVal(currentVal);
  // Taken after the clamp, so 120 with a maximum of 100 is remembered as 100.
  savedValue = currentVal;
}

namespace {

const bool kRegistered = RegisterRecord<Stat>("Stat", [](auto& t) {
  t.Field("bar", &Stat::bar);
  t.Field("initialMaxValue", &Stat::initialMaxValue);
  t.Field("maxValue", &Stat::maxValue);
  t.Field("currentVal", &Stat::currentVal);
  t.Field("savedValue", &Stat::savedValue);
  t.Property("CurrentVal", &Stat::CurrentVal, &Stat::SetCurrentVal);
  t.Property("MaxValue", &Stat::MaxValue, &Stat::SetMaxValue);
  t.Property("InitialMaxValue", &Stat::InitialMaxValue, &Stat::SetInitialMaxValue);
});

}  // namespace
}  // namespace fennec
