/*
 * Registers the lens flare component under its name with its two fields, while a namespace-scope
 * constant is initialized.
 */
#include "platform/render/lens_flare.h"

#include "platform/reflection/reflect.h"

namespace fennec {
namespace {

const bool kRegistered = RegisterComponent<LensFlare>("LensFlare", [](auto& t) {
  t.Field("brightness", &LensFlare::brightness);
  t.Field("color", &LensFlare::color);
});

}  // namespace
}  // namespace fennec
