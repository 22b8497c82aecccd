#include "platform/draw/offscreen_target.h"

#include <SDL_image.h>

#include <cstddef>

#include "platform/services/file_system.h"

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
  const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) +
                                                    static_cast<std::ptrdiff_t>(y) * surface_->pitch);
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRGBA(row[x], surface_->format, &r, &g, &b, &a);
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

namespace {

// An SDL stream that appends to a string: the PNG is made in memory, so that writing it
// out is one checked write.
SDL_RWops* StringWriter(std::string& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (rw == nullptr) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops* ctx) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
  };
  rw->seek = [](SDL_RWops* ctx, Sint64, int) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
    static_cast<std::string*>(ctx->hidden.unknown.data1)
        ->append(static_cast<const char*>(data), size * count);
    return count;
  };
  rw->close = [](SDL_RWops* ctx) -> int {
    SDL_FreeRW(ctx);
    return 0;
  };
  return rw;
}

}  // namespace

bool EncodePng(SDL_Surface* surface, std::string& png, std::string& error) {
  // Blending leaves the alpha of the picture a little below opaque in places; a screen
  // has no alpha. A picture already in RGBA is made opaque where it is, which saves a
  // copy the size of the picture.
  SDL_Surface* opaque = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (opaque == nullptr) {
    error = SDL_GetError();
    return false;
  }
  if (SDL_MUSTLOCK(opaque)) SDL_LockSurface(opaque);
  for (int y = 0; y < opaque->h; ++y) {
    auto* row = static_cast<Uint8*>(opaque->pixels) + static_cast<std::ptrdiff_t>(y) * opaque->pitch;
    for (int x = 0; x < opaque->w; ++x) row[4 * x + 3] = 255;
  }
  if (SDL_MUSTLOCK(opaque)) SDL_UnlockSurface(opaque);
  png.clear();
  SDL_RWops* out = StringWriter(png);
  const bool encoded = out != nullptr && IMG_SavePNG_RW(opaque, out, 1) == 0;
  if (!encoded) error = SDL_GetError();
  if (opaque != surface) SDL_FreeSurface(opaque);
  return encoded;
}

bool SaveScreenshot(SDL_Surface* surface, const std::filesystem::path& file, std::string& error) {
  std::string png;
  if (!EncodePng(surface, png, error)) {
    error = file.string() + ": cannot make the PNG: " + error;
    return false;
  }
  return WriteOutputFile(file, png, true, error);
}

}  // namespace fennec
