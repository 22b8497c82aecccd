#pragma once

#include <string>
#include <string_view>

namespace fennec {

// Arabic text (UTF-8, in the order it is written and read) made ready for a renderer
// that draws code points one after another from left to right, as the game's text
// widgets do:
// - the tashkeel (vowel and recitation marks) are dropped, as the game's fonts and
//   layout do not place them;
// - each letter takes its contextual form (isolated, initial, medial, final) as an
//   Arabic Presentation Forms-B code point, and lam followed by alef becomes one
//   ligature glyph;
// - each line ('\n' separates lines; a '\r' before it stays at the line's end) is put
//   in visual order on a right-to-left paragraph: Arabic runs reversed, runs of Latin
//   text and of digits kept reading left to right; mirrored brackets are swapped.
// Digits stay the digits they were (Western digits are not turned into Arabic-Indic
// ones). Text without right-to-left letters comes back unchanged.
//
// The font that draws the result must carry the presentation forms (U+FE70-U+FEFF);
// DejaVu Sans, from the Debian package fonts-dejavu-core, does.
//
// Shaping allocates (here and inside FriBidi): do it when a text changes, not per frame.
std::string ShapeRightToLeft(std::string_view text);

// Whether `c` is one of the marks ShapeRightToLeft drops.
bool IsTashkeel(char32_t c);

}  // namespace fennec
