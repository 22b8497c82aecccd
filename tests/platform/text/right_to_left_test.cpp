#include "platform/text/right_to_left.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/utf8.h"

namespace fennec {
namespace {

std::u32string Shaped(std::u32string_view logical) {
  std::string in;
  EncodeUtf8(logical, in);
  std::u32string out;
  DecodeUtf8(ShapeRightToLeft(in), out);
  return out;
}

// Expected forms worked out from the joining rules: a dual-joining letter takes its
// initial, medial or final form from its neighbours; alef joins only to the letter
// before it, so the letter after an alef starts afresh; lam then alef is one ligature.
// The visual order is the logical order reversed for Arabic runs.
TEST(RightToLeft, LettersTakeTheirFormsAndComeInVisualOrder) {
  struct Case {
    const char* what;
    std::u32string logical;
    std::u32string visual;
  };
  const Case cases[] = {
      // seen lam alef meem: seen initial, lam-alef final ligature, meem isolated
      {"salam", U"\u0633\u0644\u0627\u0645", U"\uFEE1\uFEFC\uFEB3"},
      // kaf teh alef beh: kaf initial, teh medial, alef final, beh isolated
      {"kitab", U"\u0643\u062A\u0627\u0628", U"\uFE8F\uFE8E\uFE98\uFEDB"},
      // lam alef alone: the isolated ligature
      {"la", U"\u0644\u0627", U"\uFEFB"},
      // a lone letter is isolated
      {"beh", U"\u0628", U"\uFE8F"},
      // two words: each joins within itself only
      {"two words", U"\u0628\u0628 \u0628\u0628", U"\uFE90\uFE91 \uFE90\uFE91"},
  };
  for (const Case& c : cases) EXPECT_EQ(Shaped(c.logical), c.visual) << c.what;
}

TEST(RightToLeft, TashkeelIsDroppedWithoutChangingTheForms) {
  // kaf+kasra teh+fatha alef beh+dammatan, then the dagger alef and a Quranic mark
  EXPECT_EQ(Shaped(U"\u0643\u0650\u062A\u064E\u0627\u0628\u064C"), U"\uFE8F\uFE8E\uFE98\uFEDB");
  EXPECT_EQ(Shaped(U"\u0628\u0670\u0628\u06DA"), U"\uFE90\uFE91");
  for (char32_t c : {U'\u064B', U'\u065F', U'\u0670', U'\u06D6', U'\u06DC', U'\u06DF', U'\u06E4', U'\u06E7',
                     U'\u06E8', U'\u06EA', U'\u06ED'}) {
    EXPECT_TRUE(IsTashkeel(c)) << static_cast<uint32_t>(c);
  }
  for (char32_t c : {U'\u064A', U'\u0660', U'\u06DD', U'\u06E5', U'\u06E9', U'\u06EE', U'a'}) {
    EXPECT_FALSE(IsTashkeel(c)) << static_cast<uint32_t>(c);
  }
}

TEST(RightToLeft, DigitsStayWesternAndKeepTheirOrder) {
  // alef lam feh sad lam, a space, 1 0: "chapter 10" reads right to left, so drawn left
  // to right the number comes first, still as "10".
  EXPECT_EQ(Shaped(U"\u0627\u0644\u0641\u0635\u0644 10"), U"10 \uFEDE\uFEBC\uFED4\uFEDF\uFE8D");
  // A number between two words sits between them.
  EXPECT_EQ(Shaped(U"\u0628 25 \u0628"), U"\uFE8F 25 \uFE8F");
}

TEST(RightToLeft, EachLineIsReorderedOnItsOwn) {
  EXPECT_EQ(Shaped(U"\u0628\u0628\n\u0643\u062A\u0627\u0628\r\n"),
            U"\uFE90\uFE91\n\uFE8F\uFE8E\uFE98\uFEDB\r\n");
}

TEST(RightToLeft, TextWithoutArabicLettersIsUnchanged) {
  for (const char* text : {"", "Fenech", "Hello, world!", "12 + 3 = 15.", "\n\n", "(a) [b]"}) {
    EXPECT_EQ(ShapeRightToLeft(text), text);
  }
}

TEST(RightToLeft, MalformedBytesDoNotStopIt) {
  // A stray continuation byte and a truncated sequence become replacement characters.
  const std::string out = ShapeRightToLeft("\x80\xD8");
  EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf8, RoundTripsAndRejectsWhatIsNotUtf8) {
  std::u32string decoded;
  DecodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\xA6\x8A", decoded);
  EXPECT_EQ(decoded, U"a\u00E9\u20AC\U0001F98A");
  std::string encoded;
  EncodeUtf8(decoded, encoded);
  EXPECT_EQ(encoded, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\xA6\x8A");

  struct Case {
    const char* what;
    std::string bytes;
    std::u32string decoded;
  };
  const Case bad[] = {
      {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"truncated at the end", "a\xE2\x82", U"a\uFFFD\uFFFD"},
      {"lead byte without continuation",
       "\xC3"
       "a",
       U"\uFFFDa"},
  };
  for (const Case& c : bad) {
    std::u32string out;
    DecodeUtf8(c.bytes, out);
    EXPECT_EQ(out, c.decoded) << c.what;
  }
}

}  // namespace
}  // namespace fennec
