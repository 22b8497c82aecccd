#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/reflection/type_info.h"
#include "platform/reflection/value_type.h"

namespace fennec {

class Component;

// A member reached by a dotted path from a component ("health.currentVal",
// "waves.0.delay", "offset.x"): a field (with its address) or a property, and any path
// left over inside a plain value or a property's value, which only reading can follow.
struct MemberPlace {
  void* owner = nullptr;  // the object the member belongs to
  const FieldInfo* field = nullptr;
  const PropertyInfo* property = nullptr;
  const ValueType* type = nullptr;
  void* address = nullptr;  // fields only
  std::string rest;         // the part of the value to read ("x"), or empty
};

// Finds `path` on `component`; false with `error` set ("no field 'x' in Stat").
bool FindMember(Component& component, std::string_view path, MemberPlace& out, std::string& error);
// The same on a plain record of type `type` at `record`.
bool FindMember(const TypeInfo& type, void* record, std::string_view path, MemberPlace& out,
                std::string& error);

// False, with `error` set, when the part of the value the path goes on to is not there
// (an index past the end of a list, "x" of a number).
bool ReadMember(const MemberPlace& place, nlohmann::json& out, std::string& error);
// Writes through the property's setter where there is one; a part of a value ("x" of a
// vector, an element of a list held by a property) by writing the whole value with that
// part changed. False (reported to ctx) when the value does not fit, the part is not
// there or the member is read-only.
bool WriteMember(const MemberPlace& place, const nlohmann::json& value, ReadContext& ctx);

// Whether `path` can name a member of a `type` (a component or record) at all, from the
// registry alone, as a member of an object that does not exist yet must be checked:
// fields, properties, list indices (any whole number) and parts of plain values.
// "enabled" of a component is the engine's and is not checked here.
bool CheckMemberPath(const TypeInfo& type, std::string_view path, std::string& error);

}  // namespace fennec
