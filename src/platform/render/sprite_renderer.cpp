/*
 * Registers the sprite renderer with its sprite name and tint, on top of what its base renderer
 * registers.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/reflection/reflect.h"

namespace fennec {
namespace {

const bool kRegistered = RegisterComponent<SpriteRenderer>("SpriteRenderer", [](auto& t) {
  t.template Base<Renderer>();
  t.Field("sprite", &SpriteRenderer::sprite);
  t.Field("color", &SpriteRenderer::color);
});

}  // namespace
}  // namespace fennec
