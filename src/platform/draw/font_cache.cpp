/*
 * Turns a font name and pixel size into a Face, and a Face and code point into a glyph texture
 * with its metrics. FaceOf resolves the name through the settings, opens the file once and keeps
 * its index; GlyphOf then renders on first use and answers from the map afterwards. One TTF_Font
 * serves every size of a file, so code that measures or renders gets it through Sized. Glyphs go
 * when the renderer changes, while fonts and line heights stay, as they do not depend on it.
 */
#include "platform/draw/font_cache.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/content/content.h"
#include "platform/core/log.h"
#include "platform/draw/render_settings.h"

namespace fennec {
namespace {

// Glyphs kept at most; past this (a window resized through many sizes) all are let go.
constexpr size_t kMaxGlyphs = 4096;

constexpr std::array<const char*, 2> kSystemFontFolders = {"/usr/share/fonts", "/usr/local/share/fonts"};

// The size takes the low 16 bits and the font index the bits above, so font 1 at size 16 gives
// 65552. Sizes stop at kMaxPixels (256) and cannot reach the index.
uint64_t FaceKey(int font, int size) {
  return static_cast<uint64_t>(font) << 16 | static_cast<uint64_t>(size);
}

}  // namespace

FontCache::FontCache(const Content& content, const RenderSettings& settings)
    : content_(content), settings_(settings) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) log::Error("texts cannot be drawn: %s", TTF_GetError());
  glyphs_.reserve(kMaxGlyphs);
}

FontCache::~FontCache() {
  ReleaseGlyphs();
  // Fonts must be closed before TTF_Quit shuts the library down.
  for (OpenFont& f : fonts_) {
    if (f.font != nullptr) TTF_CloseFont(f.font);
  }
  if (ttfReady_) TTF_Quit();
}

void FontCache::ReleaseGlyphs() {
  for (auto& [key, glyph] : glyphs_) {
    if (glyph.texture != nullptr) SDL_DestroyTexture(glyph.texture);
  }
  glyphs_.clear();
}

void FontCache::SetTarget(SDL_Renderer* target) {
  if (target == target_) return;
  ReleaseGlyphs();
  target_ = target;
}

// Content's own fonts win over the system's. A system folder that cannot be opened sets ec and is
// passed over; an empty path means the file was found nowhere.
std::filesystem::path FontCache::Locate(std::string_view file) const {
  const std::filesystem::path name(file);
  if (const auto own = content_.Find("fonts", name.stem().string(), name.extension().string())) return *own;
  std::error_code ec;
  for (const char* folder : kSystemFontFolders) {
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (it->path().filename() == name && it->is_regular_file(ec)) return it->path();
    }
  }
  return {};
}

int FontCache::FontIndex(std::string_view file) {
  for (size_t i = 0; i < fonts_.size(); ++i) {
    if (fonts_[i].file == file) return fonts_[i].font != nullptr ? static_cast<int>(i) : -1;
  }
  OpenFont f{std::string(file)};
  if (ttfReady_) {
    const std::filesystem::path path = Locate(file);
    if (!path.empty()) f.font = TTF_OpenFont(path.c_str(), 16);
    if (f.font == nullptr) {
      log::Warning("font file %s %s", f.file.c_str(),
                   path.empty() ? "is not in content/fonts/ nor among the system's fonts" : TTF_GetError());
    } else {
      f.size = 16;
    }
  }
  // Failures are stored as well, so a missing file is searched for and reported once. Entries are
  // never removed or reordered, which keeps the indices held in faces and cache keys valid.
  fonts_.push_back(std::move(f));
  return fonts_.back().font != nullptr ? static_cast<int>(fonts_.size() - 1) : -1;
}

// Needs a valid index from FontIndex. The new size is recorded only when SDL_ttf accepts it, so a
// failed change is tried again on the next call.
TTF_Font* FontCache::Sized(int font, int size) {
  OpenFont& f = fonts_[static_cast<size_t>(font)];
  if (f.size != size && TTF_SetFontSize(f.font, size) == 0) f.size = size;
  return f.font;
}

FontCache::Face FontCache::FaceOf(std::string_view name, float pixels) {
  Face face;
  int font = FontIndex(settings_.FontFile(name));
  // A font whose file is missing is drawn with the fallback, so its texts still show.
  if (font < 0) font = FontIndex(RenderSettings::kFallbackFontFile);
  // Written as !(pixels > 0) so that NaN is turned away along with zero and negatives. Above zero
  // the size is clamped after rounding: 0.3 becomes 1 and 400 becomes 256.
  if (font < 0 || !(pixels > 0)) return face;
  face.font = font;
  face.size = std::clamp(static_cast<int>(std::lround(pixels)), 1, kMaxPixels);
  const uint64_t key = FaceKey(font, face.size);
  if (auto it = lineHeights_.find(key); it != lineHeights_.end()) {
    face.lineHeight = it->second;
  } else {
    face.lineHeight = TTF_FontLineSkip(Sized(font, face.size));
    lineHeights_.emplace(key, face.lineHeight);
  }
  return face;
}

bool FontCache::Provides(const Face& face, char32_t c) {
  return face.font >= 0 && TTF_GlyphIsProvided32(Sized(face.font, face.size), static_cast<Uint32>(c)) != 0;
}

const FontCache::Glyph& FontCache::GlyphOf(const Face& face, char32_t c) {
  if (face.font < 0 || target_ == nullptr) return blank_;
  // Code points end at 0x10FFFF and fit in 21 bits, so the shifted face key never overlaps them.
  const uint64_t key = FaceKey(face.font, face.size) << 21 | static_cast<uint64_t>(c & 0x1FFFFF);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  // Emptying the map ends every glyph reference and texture handed out earlier, so a caller must
  // be done with one glyph before asking for another. Plain insertion leaves references valid.
  if (glyphs_.size() >= kMaxGlyphs) ReleaseGlyphs();
  TTF_Font* font = Sized(face.font, face.size);
  Glyph g;
  int minx = 0, maxx = 0, miny = 0, maxy = 0;
  if (TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &g.advance) != 0)
    g.advance = 0;
  if (SDL_Surface* s =
          TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255})) {
    g.width = s->w;
    g.height = s->h;
    if (s->w > 0 && s->h > 0) g.texture = SDL_CreateTextureFromSurface(target_, s);
    SDL_FreeSurface(s);
  }
  if (g.texture != nullptr) SDL_SetTextureScaleMode(g.texture, SDL_ScaleModeLinear);
  return glyphs_.emplace(key, g).first->second;
}

}  // namespace fennec
