#include "mechanisms/button_controller.h"

#include "platform/reflection/reflect.h"

namespace fennec {
namespace {
const bool kRegistered = RegisterComponent<ButtonController>(
    "ButtonController", [](auto& t) { t.Field("Id", &ButtonController::Id); });
}  // namespace
}  // namespace fennec
