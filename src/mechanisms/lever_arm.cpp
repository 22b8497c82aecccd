/*
 * Registers LeverArm with its Id field, so that level data can set it.
 */
#include "mechanisms/lever_arm.h"

#include "platform/reflection/reflect.h"

namespace fennec {
namespace {
const bool kRegistered =
    RegisterComponent<LeverArm>("LeverArm", [](auto& t) { t.Field("Id", &LeverArm::Id); });
}  // namespace
}  // namespace fennec
