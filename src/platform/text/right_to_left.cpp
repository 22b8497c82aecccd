#include "platform/text/right_to_left.h"

#include <fribidi.h>

#include <vector>

#include "platform/text/utf8.h"

namespace fennec {
namespace {

// Joining and presentation forms, lam-alef ligatures, mirrored brackets, marks kept
// after their letters.
constexpr FriBidiFlags kFlags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;

// Where the ligature pass took two letters into one, the second place holds this.
constexpr char32_t kLigatureFiller = 0xFEFF;

// The scratch arrays FriBidi fills for one line.
struct LineBuffers {
  std::vector<FriBidiChar> chars;
  std::vector<FriBidiCharType> types;
  std::vector<FriBidiBracketType> brackets;
  std::vector<FriBidiLevel> levels;
  std::vector<FriBidiArabicProp> joining;
};

bool HasRightToLeftLetter(const std::u32string& line) {
  for (char32_t c : line) {
    if (FRIBIDI_IS_RTL(fribidi_get_bidi_type(c)) && FRIBIDI_IS_LETTER(fribidi_get_bidi_type(c))) return true;
  }
  return false;
}

// Shapes and reorders `line` in place; leaves it as it was if FriBidi fails.
void ShapeLine(std::u32string& line, LineBuffers& b) {
  if (line.empty() || !HasRightToLeftLetter(line)) return;
  const auto n = static_cast<FriBidiStrIndex>(line.size());
  b.chars.assign(line.begin(), line.end());
  FriBidiChar* str = b.chars.data();
  b.types.resize(line.size());
  b.brackets.resize(line.size());
  b.levels.resize(line.size());
  b.joining.resize(line.size());

  fribidi_get_bidi_types(str, n, b.types.data());
  fribidi_get_bracket_types(str, n, b.types.data(), b.brackets.data());
  FriBidiParType direction = FRIBIDI_PAR_RTL;
  if (fribidi_get_par_embedding_levels_ex(b.types.data(), b.brackets.data(), n, &direction,
                                          b.levels.data()) == 0) {
    return;
  }
  // Joining is worked out on the logical order, then the letters take their forms.
  fribidi_get_joining_types(str, n, b.joining.data());
  fribidi_join_arabic(b.types.data(), n, b.levels.data(), b.joining.data());
  fribidi_shape(kFlags, b.levels.data(), n, b.joining.data(), str);
  if (fribidi_reorder_line(kFlags, b.types.data(), n, 0, direction, b.levels.data(), str, nullptr) == 0)
    return;
  line.clear();
  for (FriBidiChar c : b.chars) {
    if (c != kLigatureFiller) line.push_back(static_cast<char32_t>(c));
  }
}

}  // namespace

bool IsTashkeel(char32_t c) {
  return (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06DC) ||
         (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 || c == 0x06E8 || (c >= 0x06EA && c <= 0x06ED);
}

std::string ShapeRightToLeft(std::string_view text) {
  std::u32string all;
  DecodeUtf8(text, all);
  // The marks are transparent to joining, so dropping them first changes no letter's form.
  std::erase_if(all, IsTashkeel);

  std::string out;
  out.reserve(text.size());
  LineBuffers buffers;
  std::u32string line;
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find(U'\n', start);
    const bool last = end == std::u32string::npos;
    if (last) end = all.size();
    line.assign(all, start, end - start);
    // A '\r' ending the line is not part of its text; reordering would carry it to the front.
    const bool carriageReturn = !line.empty() && line.back() == U'\r';
    if (carriageReturn) line.pop_back();
    ShapeLine(line, buffers);
    if (carriageReturn) line.push_back(U'\r');
    EncodeUtf8(line, out);
    if (last) break;
    out.push_back('\n');
    start = end + 1;
  }
  return out;
}

}  // namespace fennec
