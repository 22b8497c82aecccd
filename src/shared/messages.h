#pragma once

#include <string_view>

#include "platform/reflection/type_info.h"

namespace fennec {

class GameObject;

// Asks `object` to run the operation `name`: every component of it that registered an
// operation of that name runs it, in component order; nothing happens when none has
// it. Returns how many ran. No allocation: it is used every frame by contact damage.
int SendMessage(GameObject& object, std::string_view name, const Arg& arg = {});

// The names the game sends.
namespace messages {
inline constexpr std::string_view kISeeTarget = "ISeeTarget";
inline constexpr std::string_view kDropItems = "DropItems";
inline constexpr std::string_view kTryToMoveToInitialPosition = "TryToMoveToInitialPosition";
inline constexpr std::string_view kDestroyBullet = "DestroyBullet";
// An object is used up for good (taken, broken, fired once): a remembered one records
// itself so that a reloaded level leaves it out.
inline constexpr std::string_view kUsedUp = "UsedUp";
}  // namespace messages

}  // namespace fennec
