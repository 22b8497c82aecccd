#include "platform/draw/offscreen_target.h"

#include <SDL_image.h>

namespace fennec {

OffscreenTarget::OffscreenTarget(int width, int height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface_ != nullptr) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (renderer_ == nullptr) error_ = SDL_GetError();
}

OffscreenTarget::~OffscreenTarget() {
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

Color OffscreenTarget::PixelAt(int x, int y) const {
  if (surface_ == nullptr || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::Clear();
  const auto* row =
      reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRGBA(row[x], surface_->format, &r, &g, &b, &a);
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

bool SaveScreenshot(SDL_Surface* surface, const std::filesystem::path& file, std::string& error) {
  SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (copy == nullptr) {
    error = SDL_GetError();
    return false;
  }
  // Blending leaves the alpha of the picture a little below opaque in places; a screen
  // has no alpha.
  for (int y = 0; y < copy->h; ++y) {
    auto* row = static_cast<Uint8*>(copy->pixels) + y * copy->pitch;
    for (int x = 0; x < copy->w; ++x) row[4 * x + 3] = 255;
  }
  const bool saved = IMG_SavePNG(copy, file.c_str()) == 0;
  if (!saved) error = SDL_GetError();
  SDL_FreeSurface(copy);
  return saved;
}

}  // namespace fennec
