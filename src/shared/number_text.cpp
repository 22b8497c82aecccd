/*
 * Turns a float into decimal text by taking the library's shortest scientific form apart into
 * sign, digits and exponent, and setting the digits out again in plain or exponent form.
 */
#include "shared/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fennec {

std::string FloatText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  // The shortest round-trip digits, in scientific form: "d.ddde+XX".
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  const std::string sci(buffer, end);
  const size_t e = sci.find('e');
  // atoi takes the sign and leading zeros too: "3.75e+01" gives the exponent 1, and the loop below
  // the digits "375".
  const int exponent = std::atoi(sci.c_str() + e + 1);
  std::string digits;
  const bool negative = sci[0] == '-';
  for (size_t i = negative ? 1 : 0; i < e; ++i) {
    if (sci[i] != '.') digits += sci[i];
  }
  std::string out = negative ? "-" : "";
  if (exponent >= 15 || exponent < -5) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + exp;
  }
  if (exponent < 0) return out + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  const size_t whole = static_cast<size_t>(exponent) + 1;
  // 100 has the one digit "1" and whole 3, so two zeros are added; 37.5 goes on to the next line,
  // which splits "375" after 2 digits.
  if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
  return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

}  // namespace fennec
