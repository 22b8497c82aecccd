#include "camera/camera_2d_follow.h"

#include "platform/reflection/reflect.h"

namespace fennec {
namespace {

const bool kRegistered = RegisterComponent<Camera2DFollow>(
    "Camera2DFollow", [](auto& t) { t.Field("target", &Camera2DFollow::target); });

}  // namespace
}  // namespace fennec
