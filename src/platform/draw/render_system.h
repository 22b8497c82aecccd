#pragma once

#include <SDL.h>

#include <memory>

#include "platform/core/engine_system.h"
#include "platform/draw/art_cache.h"
#include "platform/draw/font_cache.h"
#include "platform/draw/painter.h"
#include "platform/draw/render_settings.h"
#include "platform/draw/text_painter.h"
#include "platform/draw/trail_history.h"
#include "platform/draw/ui_drawer.h"
#include "platform/draw/video_drawer.h"
#include "platform/draw/world_drawer.h"

namespace fennec {

// Draws each frame, in the engine's Render step, on whatever SDL renderer it is given:
// the window's, or a software one over a picture in memory for screenshots, so both
// show the same. Without a target (headless runs, tests) it does nothing at all.
// First the world through the main camera, then a playing video's picture, then the
// user interface over it (docs/rendering.md). Steady frames allocate nothing: buffers are kept, and pictures
// and glyphs are made once per target.
class RenderSystem final : public EngineSystem {
 public:
  explicit RenderSystem(Engine& engine);
  ~RenderSystem() override;

  // The renderer to draw on, or nullptr. Textures are made for it, so the caller clears
  // it (SetTarget(nullptr)) before destroying that renderer. The first target reads the
  // project's rendering settings.
  void SetTarget(SDL_Renderer* target);
  SDL_Renderer* target() const { return painter_.target(); }

  // While set, frames leave the target as it is; what the drawing carries from frame to
  // frame (the trails) still follows the game, so the next drawn frame shows what it
  // would have. For a picture of a late frame, which need not draw the ones before.
  void SkipDrawing(bool skip) { skipDrawing_ = skip; }

  void Render(Engine& engine) override;

 private:
  // Everything that exists only once there is something to draw on.
  struct Drawing {
    Drawing(Engine& engine, RenderSettings settings);
    RenderSettings settings;
    ArtCache art;
    FontCache fonts;
    TextPainter text{fonts};
    TrailHistory trails;
    UiDrawer ui{art, text};
    WorldDrawer world{art, text, trails, settings, ui};
    VideoDrawer video{art};
  };

  Engine& engine_;
  Painter painter_;
  std::unique_ptr<Drawing> drawing_;
  bool skipDrawing_ = false;
};

}  // namespace fennec
