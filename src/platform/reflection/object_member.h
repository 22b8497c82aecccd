#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace fennec {

class Engine;

// A member of a scene object named from outside: "Hero:FenechStats.health.currentVal".
// The object is a path from the root ("UI/Bar") or a name; the component is a
// registered type, or one of the object's own parts:
//   Transform:  position, localPosition, rotation, localRotation (Euler degrees),
//               localScale, lossyScale
//   GameObject: active (its own flag), activeInHierarchy, name, tag, layer
// Every component has `enabled`. The game clock is "Time:NAME" (no component):
// timeScale (settable), time, unscaledTime, deltaTime, unscaledDeltaTime,
// fixedDeltaTime, frameCount.
struct ObjectMember {
  std::string object;
  std::string component;  // empty for the game clock
  std::string member;     // dotted, never empty

  // "Path:Component.member" or "Time:NAME"; nullopt with `error` set when malformed.
  static std::optional<ObjectMember> Parse(std::string_view text, std::string& error);
  std::string ToString() const;
};

// Why a member could not be read or written.
enum class MemberMiss {
  None,
  NoObject,     // no object of that path or name (yet, or any more)
  NoComponent,  // the object has no component of that type
  BadMember,    // no such member, or no such part of its value, or a value that does not fit
};

// Whether the member can be named at all, from the registry alone (the component type
// and the path through its members), as the member of an object that is not made yet
// must be checked; false with `error` set.
bool CheckObjectMember(const ObjectMember& m, std::string& error);
// Reads the member as JSON (references as the referenced object's path, or null).
bool ReadObjectMember(Engine& engine, const ObjectMember& m, nlohmann::json& out, std::string& error,
                      MemberMiss* miss = nullptr);
// Writes it, through a property's setter where there is one.
bool WriteObjectMember(Engine& engine, const ObjectMember& m, const nlohmann::json& value, std::string& error,
                       MemberMiss* miss = nullptr);

// An operation of a component called from outside: `m.member` is the operation's name
// and `args` a JSON array of its arguments in order (booleans, numbers, texts; a
// CoverType or other enumeration as its number):
//   "UI:CoverImage.Fade" with [0, 0.75, 0.5]
// Check looks at the registry alone (the type, the operation, how many arguments and of
// what kind), as for a member of an object not made yet; false with `error` set.
bool CheckObjectOperation(const ObjectMember& m, const nlohmann::json& args, std::string& error);
// Calls it on the object's first component of the type.
bool CallObjectOperation(Engine& engine, const ObjectMember& m, const nlohmann::json& args,
                         std::string& error, MemberMiss* miss = nullptr);

}  // namespace fennec
