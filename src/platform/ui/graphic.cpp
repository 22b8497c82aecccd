/*
 * Registers the fields that graphics share under the name "Graphic", for derived types to build
 * on.
 */
#include "platform/ui/graphic.h"

#include "platform/reflection/reflect.h"

namespace fennec {
namespace {

const bool kRegistered = RegisterComponent<Graphic>("Graphic", [](auto& t) {
  t.Field("color", &Graphic::color);
  t.Field("raycastTarget", &Graphic::raycastTarget);
});

}  // namespace
}  // namespace fennec
