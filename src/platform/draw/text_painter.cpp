/*
 * Turns a text into lines of glyph ranges and draws them as textured quads. Draw decodes the text
 * into a kept buffer, BreakLines fills the kept line list with index ranges into it, and Draw then
 * places each range by its measured width. Both buffers hold only the current call's text.
 */
#include "platform/draw/text_painter.h"

#include "platform/draw/painter.h"
#include "platform/text/utf8.h"

namespace fennec {

// Measures as it goes and cuts at the latest space once a character no longer fits. With advances
// of 10 and a width of 50, "aaa bbb" fails at the second b: the line [0, 3) of width 30 is stored,
// and the next starts at index 4 with width 10. A word with no space before it on its line is not
// cut.
void TextPainter::BreakLines(const FontCache::Face& face, float maxWidth, bool wrap) {
  lines_.clear();
  Line line;
  size_t lastSpace = std::u32string::npos;
  int widthAtSpace = 0;
  for (size_t i = 0; i < chars_.size(); ++i) {
    const char32_t c = chars_[i];
    if (c == U'\n') {
      line.end = i;
      lines_.push_back(line);
      line = {i + 1, i + 1, 0};
      lastSpace = std::u32string::npos;
      continue;
    }
    if (c == U'\r') continue;
    const int advance = fonts_.GlyphOf(face, c).advance;
    if (c == U' ') {
      lastSpace = i;
      widthAtSpace = line.width;
    } else if (wrap && lastSpace != std::u32string::npos &&
               static_cast<float>(line.width + advance) > maxWidth) {
      // Break at the last space; the word after it starts the next line.
      lines_.push_back({line.begin, lastSpace, widthAtSpace});
      int rest = 0;
      for (size_t k = lastSpace + 1; k < i; ++k) rest += fonts_.GlyphOf(face, chars_[k]).advance;
      line = {lastSpace + 1, i, rest};
      lastSpace = std::u32string::npos;
    }
    line.width += advance;
    line.end = i + 1;
  }
  // Runs for empty input too, so there is at least one line.
  line.end = chars_.size();
  lines_.push_back(line);
}

void TextPainter::Draw(Painter& painter, std::string_view text, std::string_view font, float pixels,
                       const Rect& box, const Color& color, bool wrap) {
  if (text.empty() || color.a <= 0) return;
  const FontCache::Face face = fonts_.FaceOf(font, pixels);
  if (face.font < 0) return;
  chars_.clear();
  DecodeUtf8(text, chars_);
  BreakLines(face, box.width, wrap);
  // A size beyond the cache's limit is drawn from the largest glyphs, stretched.
  const float stretch = pixels > FontCache::kMaxPixels ? pixels / FontCache::kMaxPixels : 1.0f;
  const float lineHeight = static_cast<float>(face.lineHeight) * stretch;
  // Three lines of height 20 around y 100 start at 70, 90 and 110.
  float top = box.center().y - lineHeight * static_cast<float>(lines_.size()) / 2;
  for (const Line& line : lines_) {
    float x = box.center().x - static_cast<float>(line.width) * stretch / 2;
    for (size_t i = line.begin; i < line.end; ++i) {
      if (chars_[i] == U'\r') continue;
      const FontCache::Glyph& g = fonts_.GlyphOf(face, chars_[i]);
      if (g.texture != nullptr) {
        const float w = static_cast<float>(g.width) * stretch, h = static_cast<float>(g.height) * stretch;
        painter.Quad({Vector2{x, top + h}, Vector2{x + w, top + h}, Vector2{x + w, top}, Vector2{x, top}},
                     color, g.texture);
      }
      // Glyphs without a texture still move the pen.
      x += static_cast<float>(g.advance) * stretch;
    }
    top += lineHeight;
  }
}

}  // namespace fennec
