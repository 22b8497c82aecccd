/*
 * Registers Text under its name during static initialization, adding three fields to those of its
 * Graphic base.
 */
#include "platform/ui/text.h"

#include "platform/reflection/reflect.h"

namespace fennec {
namespace {

const bool kRegistered = RegisterComponent<Text>("Text", [](auto& t) {
  t.template Base<Graphic>();
  t.Field("text", &Text::text);
  t.Field("font", &Text::font);
  t.Field("fontSize", &Text::fontSize);
});

}  // namespace
}  // namespace fennec
