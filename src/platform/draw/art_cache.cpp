/*
 * Loads sprite pictures and builds a soft glow dot as SDL textures, each made on first request and
 * handed out again afterwards. SetTarget has to come first, since without a renderer both lookups
 * return nullptr and record nothing. A change of renderer and the destructor both go through
 * Release, which must run while the old renderer still exists, because SDL destroys a renderer's
 * textures along with it.
 */
#include "platform/draw/art_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/content/content.h"
#include "platform/core/log.h"

namespace fennec {

ArtCache::~ArtCache() { Release(); }

void ArtCache::Release() {
  for (auto& [name, texture] : sprites_) {
    if (texture != nullptr) SDL_DestroyTexture(texture);
  }
  sprites_.clear();
  if (glow_ != nullptr) SDL_DestroyTexture(glow_);
  glow_ = nullptr;
}

void ArtCache::SetTarget(SDL_Renderer* target) {
  if (target == target_) return;
  Release();
  target_ = target;
}

SDL_Texture* ArtCache::Sprite(std::string_view name) {
  if (target_ == nullptr || name.empty()) return nullptr;
  if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
  SDL_Texture* texture = nullptr;
  const std::string n(name);
  if (const auto file = content_.Find("art", name, ".png")) {
    if (SDL_Surface* surface = IMG_Load(file->c_str())) {
      texture = SDL_CreateTextureFromSurface(target_, surface);
      SDL_FreeSurface(surface);
    }
    if (texture == nullptr) log::Warning("%s cannot be drawn: %s", file->c_str(), SDL_GetError());
  } else {
    log::Warning("no picture content/art/%s.png: the sprite is drawn as a plain shape", n.c_str());
  }
  if (texture != nullptr) SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  // A failed load is stored as nullptr too, so the search and its warning are not repeated until
  // Release empties the map.
  sprites_.emplace(n, texture);
  return texture;
}

SDL_Texture* ArtCache::Glow() {
  if (target_ == nullptr) return nullptr;
  if (glow_ != nullptr) return glow_;
  constexpr int kSize = 32;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
  if (s == nullptr) return nullptr;
  for (int y = 0; y < kSize; ++y) {
    auto* row =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < kSize; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
      const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
      // Distances are taken at pixel centres, so x = 0 gives dx = -0.96875. Corners lie further
      // than 1 from the middle and clamp to 0. Squaring softens the edge: halfway out the alpha is
      // 0.25 * 255, rounded to 64.
      const float falloff = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      row[x] =
          SDL_MapRGBA(s->format, 255, 255, 255, static_cast<Uint8>(std::lround(falloff * falloff * 255)));
    }
  }
  glow_ = SDL_CreateTextureFromSurface(target_, s);
  SDL_FreeSurface(s);
  if (glow_ != nullptr) SDL_SetTextureScaleMode(glow_, SDL_ScaleModeLinear);
  return glow_;
}

}  // namespace fennec
