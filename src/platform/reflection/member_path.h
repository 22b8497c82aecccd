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

void ReadMember(const MemberPlace& place, nlohmann::json& out);
// Writes through the property's setter where there is one. False (reported to ctx) when
// the value does not fit or the member is read-only.
bool WriteMember(const MemberPlace& place, const nlohmann::json& value, ReadContext& ctx);

}  // namespace fennec
