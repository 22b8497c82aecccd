#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/font_cache.h"
#include "platform/math/vector.h"

namespace fennec {

class Painter;

// Lays texts out in lines and draws them glyph by glyph from the FontCache: code points
// one after another from left to right, as right-to-left text arrives already shaped
// into visual order (ShapeRightToLeft). Every line is centred in its box, and the block
// of lines on the box's centre.
class TextPainter {
 public:
  explicit TextPainter(FontCache& fonts) : fonts_(fonts) {}

  // Draws `text` (UTF-8; '\n' breaks lines) in font `font` at `pixels` in `box` (screen
  // pixels, y down). With `wrap`, lines longer than the box is wide break at spaces.
  void Draw(Painter& painter, std::string_view text, std::string_view font, float pixels, const Rect& box,
            const Color& color, bool wrap);

 private:
  struct Line {
    size_t begin = 0;
    size_t end = 0;
    int width = 0;  // pixels
  };
  void BreakLines(const FontCache::Face& face, float maxWidth, bool wrap);

  FontCache& fonts_;
  std::u32string chars_;
  std::vector<Line> lines_;
};

}  // namespace fennec
