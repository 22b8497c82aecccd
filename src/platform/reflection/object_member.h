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
struct ObjectMember {
  std::string object;
  std::string component;
  std::string member;  // dotted, never empty

  // "Path:Component.member"; nullopt with `error` set when malformed.
  static std::optional<ObjectMember> Parse(std::string_view text, std::string& error);
  std::string ToString() const;
};

// Reads the member as JSON (references as the referenced object's path, or null).
bool ReadObjectMember(Engine& engine, const ObjectMember& m, nlohmann::json& out, std::string& error);
// Writes it, through a property's setter where there is one.
bool WriteObjectMember(Engine& engine, const ObjectMember& m, const nlohmann::json& value,
                       std::string& error);

}  // namespace fennec
