#pragma once

#include <cstdint>

#include "platform/services/date_time.h"

namespace fennec {

// A date and time as a save file holds it: the ticks, and which clock they count.
// The game stamps local times; a file written elsewhere may carry another kind,
// which is kept so that the file is written back as it came.
struct SavedDateTime {
  // As the files number the kinds (the top two bits of the stored value). A fourth
  // value, a local time in the hour a clock change repeats, reads as Local.
  enum class Kind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

  DateTime time;
  Kind kind = Kind::Local;

  bool operator==(const SavedDateTime&) const = default;
};

}  // namespace fennec
