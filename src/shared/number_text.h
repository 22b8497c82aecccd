#pragma once

#include <string>

namespace fennec {

// A float in the game's default decimal form: the shortest digits that read back as
// the same float, without trailing zeros ("37.5", "100", "0.1", "-3"), switching to an
// exponent only for very large or very small numbers ("1E+15", "1E-05").
std::string FloatText(float value);

}  // namespace fennec
