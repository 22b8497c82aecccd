#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

#include "platform/math/vector.h"

namespace fennec {

// A picture in memory with SDL's software renderer over it: what screenshots and tests
// draw on, with no display needed. RGBA, 8 bits a channel.
class OffscreenTarget {
 public:
  // A picture of `width` x `height` pixels; check ok() (SDL's reason in error()).
  OffscreenTarget(int width, int height);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  const std::string& error() const { return error_; }
  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Surface* surface() const { return surface_; }

  // The pixel at x, y from the top left, as 0..1 colour; clear outside the picture.
  Color PixelAt(int x, int y) const;

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::string error_;
};

// `surface` as a PNG in `png`, fully opaque, as a screen shows it; a surface in RGBA is
// made opaque in place. False with SDL's reason in `error` when it cannot.
bool EncodePng(SDL_Surface* surface, std::string& png, std::string& error);
// Writes that PNG to `file`: a regular file or a new name in a folder (atomically), or a
// pipe or device (WriteOutputFile). False with the reason in `error`, naming the file.
bool SaveScreenshot(SDL_Surface* surface, const std::filesystem::path& file, std::string& error);

}  // namespace fennec
