/*
 * Registers the text component with its string and colour, on top of the base renderer's entries.
 */
#include "platform/render/text_mesh.h"

#include "platform/reflection/reflect.h"

namespace fennec {
namespace {

const bool kRegistered = RegisterComponent<TextMesh>("TextMesh", [](auto& t) {
  t.template Base<Renderer>();
  t.Field("text", &TextMesh::text);
  t.Field("color", &TextMesh::color);
});

}  // namespace
}  // namespace fennec
