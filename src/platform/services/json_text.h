#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace fennec {

// How much JSON from outside the program (content, preferences, timelines, command
// lines) may hold. nlohmann's copies, comparisons and dumps recurse once for each level
// of nesting, so a deep enough value would exhaust the stack; and a parsed value takes
// many times the memory of its text. The limits are far beyond any real file.
struct JsonLimits {
  size_t maxDepth = 512;            // levels of lists and objects inside each other
  size_t maxValues = 1 << 19;       // values of every kind, lists and objects included
  size_t maxStringBytes = 1 << 20;  // in one text (a string value or a key)
};

// The value `text` holds, or nullopt with `error` saying why: "not valid JSON: " and
// where the syntax breaks, or which limit the text goes past (reading stops there).
// `valueCount`, when given, receives the number of values read.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error,
                                            const JsonLimits& limits = {}, size_t* valueCount = nullptr);

}  // namespace fennec
