#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace fennec::test {

// Whether two documents of the save JSON form hold the same values: the same keys in
// the same order, the same array lengths, and numbers equal as integers when both are
// integers, else as single-precision bit patterns (so "0.772727251" equals
// "0.77272725" and "-0" differs from "0"). `where` names the first difference.
bool SameJsonValues(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b, std::string& where);

// The same for two texts, each read with ParseSaveJson; a text that does not parse
// is a difference.
bool SameJsonText(std::string_view a, std::string_view b, std::string& where);

}  // namespace fennec::test
