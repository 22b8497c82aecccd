/*
 * Checks how ParseJsonText bounds its input by nesting depth, number of values and bytes per text,
 * and that a refusal leaves its reason in the error string. The table runs under tiny limits, so
 * inputs just inside and just outside a bound sit side by side; the last test uses the default
 * limits.
 */
#include "platform/services/json_text.h"

#include <gtest/gtest.h>

namespace fennec {
namespace {

TEST(JsonText, ReadsWhatFitsTheLimitsAndRefusesWhatDoesNotWithTheReason) {
  JsonLimits small;
  small.maxDepth = 3;
  small.maxValues = 6;
  small.maxStringBytes = 4;
  struct Case {
    std::string text;
    const char* error;  // nullptr: it reads
  };
  // Keys count towards the text limit but not as values: {"a": [[1]]} is an object, two lists and
  // a number.
  const Case cases[] = {
      {R"({"a": [[1]]})", nullptr},  // three levels, four values
      {R"([[[[1]]]])", "its lists and objects nest more than 3 deep"},
      {R"({"a": {"b": {"c": {}}}})", "its lists and objects nest more than 3 deep"},
      {"[1, 2, 3, 4, 5]", nullptr},  // the list and its five
      {"[1, 2, 3, 4, 5, 6]", "it holds more than 6 values"},
      {R"(["abcd"])", nullptr},
      {R"(["abcde"])", "it holds a text longer than 4 bytes"},
      {R"({"abcde": 1})", "it holds a text longer than 4 bytes"},
      {"[1, 2", "not valid JSON: [json.exception.parse_error.101] parse error at line 1, column 6"},
      {"[1] 2", "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    size_t values = 0;
    const auto j = ParseJsonText(c.text, error, small, &values);
    if (c.error == nullptr) {
      ASSERT_TRUE(j) << error;
      EXPECT_EQ(*j, nlohmann::json::parse(c.text));
    } else {
      EXPECT_FALSE(j);
      // Compares the start alone, because the parser's own message runs on past the expected text.
      EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << error;
    }
  }
}

TEST(JsonText, AHundredThousandLevelsAreRefusedAtTheDefaultBound) {
  std::string error;
  EXPECT_FALSE(ParseJsonText(std::string(100'000, '[') + std::string(100'000, ']'), error));
  EXPECT_EQ(error, "its lists and objects nest more than 512 deep");
  // 512 levels sit exactly on the bound and still read.
  const std::string deepest = std::string(512, '[') + std::string(512, ']');
  EXPECT_TRUE(ParseJsonText(deepest, error)) << error;
  // Objects keep the last of a repeated key, as the rest of the game's JSON does.
  EXPECT_EQ(*ParseJsonText(R"({"a": 1, "a": 2})", error), nlohmann::json({{"a", 2}}));
}

}  // namespace
}  // namespace fennec
