/*
 * Builds triangle lists for quads and bands and draws them with SDL_RenderGeometry. Quad and Band
 * each empty and refill the same two buffers, then Submit sets the blend mode and draws, so no
 * shape carries over into the next call and the buffers keep their capacity. With no target the
 * public drawing calls return before touching SDL.
 */
#include "platform/draw/painter.h"

#include <algorithm>
#include <cmath>

namespace fennec {

SDL_Color ToSdlColor(const Color& c) {
  // Clamping comes before the cast, as a value outside 0..255 would not fit a Uint8. Rounding
  // takes 0.5 to 128.
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

void Painter::Clear(const Color& color) {
  if (target_ == nullptr) return;
  const SDL_Color c = ToSdlColor(color);
  SDL_SetRenderDrawColor(target_, c.r, c.g, c.b, 255);
  SDL_RenderClear(target_);
}

void Painter::Quad(const std::array<Vector2, 4>& corners, const Color& color, SDL_Texture* texture,
                   const Rect& uv, Blend blend) {
  if (target_ == nullptr || color.a <= 0) return;
  const SDL_Color c = ToSdlColor(color);
  // Texture rows run top down: the lower corners take the uv rectangle's bottom.
  const std::array<SDL_FPoint, 4> tex = {SDL_FPoint{uv.x, uv.yMax()}, SDL_FPoint{uv.xMax(), uv.yMax()},
                                         SDL_FPoint{uv.xMax(), uv.y}, SDL_FPoint{uv.x, uv.y}};
  vertices_.clear();
  indices_.clear();
  for (size_t i = 0; i < 4; ++i) vertices_.push_back({{corners[i].x, corners[i].y}, c, tex[i]});
  // Two triangles share the diagonal from lower-left to upper-right.
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(i);
  Submit(texture, blend);
}

void Painter::Band(std::span<const BandPoint> points) {
  if (target_ == nullptr || points.size() < 2) return;
  vertices_.clear();
  indices_.clear();
  for (size_t i = 0; i < points.size(); ++i) {
    // Each point is pushed out across the mean direction of its two segments, so that
    // the joints stay closed.
    const Vector2 before = points[i].at - points[i > 0 ? i - 1 : i].at;
    const Vector2 after = points[i + 1 < points.size() ? i + 1 : i].at - points[i].at;
    Vector2 dir = (before.Normalized() + after.Normalized()).Normalized();
    // Where the line turns straight back, the two directions cancel and give no mean, so one
    // segment's own direction is used.
    if (dir == Vector2{}) dir = after.SqrLength() > 0 ? after.Normalized() : before.Normalized();
    const Vector2 side = Vector2{-dir.y, dir.x} * (points[i].width / 2);
    const SDL_Color c = ToSdlColor(points[i].color);
    const Vector2 a = points[i].at + side, b = points[i].at - side;
    vertices_.push_back({{a.x, a.y}, c, {0, 0}});
    vertices_.push_back({{b.x, b.y}, c, {0, 1}});
    if (i == 0) continue;
    const int k = static_cast<int>(2 * i);
    // Each point adds two vertices, and each point after the first joins its pair to the previous
    // one with two triangles. Point 1 has k = 2 and adds 0, 1, 2 and 1, 3, 2.
    for (int v : {k - 2, k - 1, k, k - 1, k + 1, k}) indices_.push_back(v);
  }
  Submit(nullptr, Blend::Alpha);
}

// SDL takes the blend mode from the texture when there is one and from the renderer otherwise, so
// it is set on whichever applies before each draw.
void Painter::Submit(SDL_Texture* texture, Blend blend) {
  const SDL_BlendMode mode = blend == Blend::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  if (texture != nullptr)
    SDL_SetTextureBlendMode(texture, mode);
  else
    SDL_SetRenderDrawBlendMode(target_, mode);
  SDL_RenderGeometry(target_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

}  // namespace fennec
