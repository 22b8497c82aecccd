#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fennec {

class Content;
struct RenderSettings;

// The fonts that texts name, opened from their files, and their glyphs as textures of
// one SDL renderer at each pixel size drawn. Glyphs are made on first use and kept, so a
// frame that shows the texts of the frame before makes nothing.
class FontCache {
 public:
  // A font at one pixel size. `font` is -1 when no font file could be opened.
  struct Face {
    int font = -1;
    int size = 0;        // pixels
    int lineHeight = 0;  // pixels from one line's top to the next's
  };
  struct Glyph {
    SDL_Texture* texture = nullptr;  // white on clear; nullptr for a blank
    int width = 0;
    int height = 0;  // the line height: the picture starts at the line's top
    int advance = 0;
  };
  // Sizes are kept within this (pixels); bigger texts are drawn at this size.
  static constexpr int kMaxPixels = 256;

  FontCache(const Content& content, const RenderSettings& settings);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // Glyph textures belong to their renderer: changing it lets go of them.
  void SetTarget(SDL_Renderer* target);

  // Font `name` (RenderSettings::FontFile) at `pixels`, rounded.
  Face FaceOf(std::string_view name, float pixels);
  // The glyph of `c`; a font without it draws its box for a missing letter.
  const Glyph& GlyphOf(const Face& face, char32_t c);
  // Whether the face's font has a glyph of its own for `c`.
  bool Provides(const Face& face, char32_t c);

 private:
  struct OpenFont {
    std::string file;
    TTF_Font* font = nullptr;  // nullptr: the file could not be found or opened
    int size = 0;              // the size it was last set to
  };
  int FontIndex(std::string_view file);
  std::filesystem::path Locate(std::string_view file) const;
  TTF_Font* Sized(int font, int size);
  void ReleaseGlyphs();

  const Content& content_;
  const RenderSettings& settings_;
  SDL_Renderer* target_ = nullptr;
  bool ttfReady_ = false;
  std::vector<OpenFont> fonts_;
  std::unordered_map<uint64_t, int> lineHeights_;  // by font and size
  std::unordered_map<uint64_t, Glyph> glyphs_;     // by font, size and code point
  Glyph blank_;
};

}  // namespace fennec
