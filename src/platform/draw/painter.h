#pragma once

#include <SDL.h>

#include <array>
#include <span>
#include <vector>

#include "platform/math/vector.h"

namespace fennec {

// Coloured and textured triangles on an SDL renderer, the one way anything is drawn,
// so that the window and the screenshots draw alike. Points are screen pixels from the
// top left, y down (as SDL has them); colours multiply the texture.
class Painter {
 public:
  enum class Blend { Alpha, Add };

  // A point of a band: its centre, full width (pixels) and colour.
  struct BandPoint {
    Vector2 at;
    float width = 1;
    Color color;
  };

  // nullptr: every call draws nothing.
  void SetTarget(SDL_Renderer* target) { target_ = target; }
  SDL_Renderer* target() const { return target_; }

  void Clear(const Color& color);
  // A quadrilateral: corners lower-left, lower-right, upper-right, upper-left of the
  // picture (so a mirrored object mirrors it), showing the part `uv` of `texture`
  // (u right, v down, 0..1); no texture: a plain colour.
  void Quad(const std::array<Vector2, 4>& corners, const Color& color, SDL_Texture* texture = nullptr,
            const Rect& uv = {0, 0, 1, 1}, Blend blend = Blend::Alpha);
  // A band of varying width and colour along a polyline (lines and trails).
  void Band(std::span<const BandPoint> points);

 private:
  void Submit(SDL_Texture* texture, Blend blend);

  SDL_Renderer* target_ = nullptr;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

// A colour as SDL takes it: each part clamped to 0..1 and scaled to 0..255.
SDL_Color ToSdlColor(const Color& c);

}  // namespace fennec
