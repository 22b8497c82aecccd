/*
 * Registers the trail component with its lifetime, widths, colours and emitting switch, on top of
 * the base renderer's entries. It computes nothing; the trail is plain settings here.
 */
#include "platform/render/trail_renderer.h"

#include "platform/reflection/reflect.h"

namespace fennec {
namespace {

const bool kRegistered = RegisterComponent<TrailRenderer>("TrailRenderer", [](auto& t) {
  t.template Base<Renderer>();
  t.Field("time", &TrailRenderer::time);
  t.Field("startWidth", &TrailRenderer::startWidth);
  t.Field("endWidth", &TrailRenderer::endWidth);
  t.Field("startColor", &TrailRenderer::startColor);
  t.Field("endColor", &TrailRenderer::endColor);
  t.Field("emitting", &TrailRenderer::emitting);
});

}  // namespace
}  // namespace fennec
