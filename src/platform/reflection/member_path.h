#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/reflection/type_info.h"
#include "platform/reflection/value_type.h"

namespace fennec {

class Component;

// A member reached by a dotted path from a component ("health.currentVal",
// "waves.0.delay"): a field (with its address) or a property, and for a property any
// path left over, which reads into the property's value.
struct MemberPlace {
  void* owner = nullptr;  // the object the member belongs to
  const FieldInfo* field = nullptr;
  const PropertyInfo* property = nullptr;
  const ValueType* type = nullptr;
  void* address = nullptr;  // fields only
  std::string rest;         // properties only: the path inside the value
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
