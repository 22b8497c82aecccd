/*
 * Registers Image with Graphic as its base and lists just the fields Image itself adds.
 */
#include "platform/ui/image.h"

#include "platform/reflection/reflect.h"

namespace fennec {
namespace {

const bool kRegistered = RegisterComponent<Image>("Image", [](auto& t) {
  t.template Base<Graphic>();
  t.Field("sprite", &Image::sprite);
  t.Field("fillAmount", &Image::fillAmount);
});

}  // namespace
}  // namespace fennec
