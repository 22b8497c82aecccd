/*
 * Ties the drawing parts together: SetTarget builds them when the first renderer arrives and hands
 * each later one on, and Render runs them in a fixed back-to-front order. The painter's target
 * decides whether a frame does anything. Since a target is set only after the parts exist, Render
 * uses them without checking again.
 */
#include "platform/draw/render_system.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace fennec {
namespace {

const bool kRegistered = RegisterSystem<RenderSystem>(SystemOrder::kRender);

RenderSettings ReadSettings(Engine& engine) {
  std::vector<ReadContext::Problem> problems;
  RenderSettings s = RenderSettings::Read(engine.content().root() / "project.json", problems);
  for (const auto& p : problems) log::Error("%s: %s", p.where.c_str(), p.message.c_str());
  return s;
}

}  // namespace

RenderSystem::Drawing::Drawing(Engine& engine, RenderSettings s)
    : settings(std::move(s)), art(engine.content()), fonts(engine.content(), settings) {}

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::SetTarget(SDL_Renderer* target) {
  // Built once and kept when the target is cleared, so trails and settings outlive a change of
  // renderer.
  if (target != nullptr && drawing_ == nullptr)
    drawing_ = std::make_unique<Drawing>(engine_, ReadSettings(engine_));
  painter_.SetTarget(target);
  if (drawing_ != nullptr) {
    drawing_->art.SetTarget(target);
    drawing_->fonts.SetTarget(target);
  }
}

void RenderSystem::Render(Engine& engine) {
  if (painter_.target() == nullptr) return;
  if (skipDrawing_) {
    drawing_->world.FollowTrails(engine);
    return;
  }
  // Each call paints over the one before, so this order is the layering.
  drawing_->world.Draw(engine, painter_);
  drawing_->video.Draw(engine, painter_);
  drawing_->ui.Draw(engine, painter_);
  // The picture is complete when Render returns: a screenshot reads it straight away.
  SDL_RenderFlush(painter_.target());
}

}  // namespace fennec
