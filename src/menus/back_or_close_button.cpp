/*
 * Registers BackOrCloseButton by name, without fields, as it is only a marker.
 */
#include "menus/back_or_close_button.h"

#include "platform/reflection/reflect.h"

namespace fennec {
namespace {

const bool kRegistered = RegisterComponent<BackOrCloseButton>("BackOrCloseButton", [](auto&) {});

}  // namespace
}  // namespace fennec
