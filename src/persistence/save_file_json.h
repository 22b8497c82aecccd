#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "persistence/save_file_codec.h"

namespace fennec {

// A save record as readable JSON, the form the save tools print and read:
//   a record   {"class": NAME, "fields": {member: value, ...}}, members in file order
//   a list     an array of its elements; an absent list, record or list element: null
//   int32      a number; bool: true / false
//   float32    its shortest round-trip text ("0.8333333", "1e-45", "-0"); NaN and the
//              infinities, which JSON cannot hold, as "NaN", "Infinity", "-Infinity"
//   a date     {"ticks": N, "kind": K}, N the 100-nanosecond ticks, K "Local", "Utc"
//              or "Unspecified"
// Two-space indent, arrays of numbers on one line.
std::string SaveRecordToJson(const SaveRecord& record);

// The reverse: the JSON of a PlayerData or a GameData. Members may come in any order
// and missing ones keep their defaults; an unknown member, or a value of the wrong
// type or out of range fails with a message naming the place.
bool SaveRecordFromJson(std::string_view text, SaveRecord& out, std::string& error);

// Parses JSON as the save form needs it: members in their order, "-0" kept as a
// negative zero, and every number written with a fraction or an exponent read to
// the nearest single-precision value directly (through a double it can round
// twice and land one step off). Integers stay integers. nullopt with `error` set.
std::optional<nlohmann::ordered_json> ParseSaveJson(std::string_view text, std::string& error);

}  // namespace fennec
