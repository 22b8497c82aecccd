/*
 * Turns dotted member paths into places that can be read and written as JSON. FindMember resolves
 * a path on a live object, stepping by address through record fields and list elements until it
 * meets a property or a plain value; what is left of the path goes into `rest`. ReadMember and
 * WriteMember follow that remainder inside the JSON form of the value. CheckMemberPath walks type
 * descriptions instead, so it needs no object but cannot know how long a list is. A MemberPlace
 * holds raw addresses, so use it before its object or a list on the path changes.
 */
#include "platform/reflection/member_path.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace fennec {
namespace {

// Cuts the first segment off `path`: "waves.0.delay" returns "waves" and leaves "0.delay". Without
// a dot the whole text is returned and `path` becomes empty, which is what ends the callers'
// loops.
std::string_view NextSegment(std::string_view& path) {
  const size_t dot = path.find('.');
  std::string_view seg = path.substr(0, dot);
  path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
  return seg;
}

// The whole segment has to be digits. "1x" stops early and fails the end test; an empty text, "-1"
// or a number too large for size_t fails on the error code.
bool ParseIndex(std::string_view s, size_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Walks the rest of `path` from a value of `type` at `address`.
bool Descend(const ValueType* type, void* address, std::string_view path, MemberPlace& out,
             std::string& error) {
  while (!path.empty()) {
    const std::string_view seg = NextSegment(path);
    if (const TypeInfo* rec = type->record()) {
      const TypeInfo* declaring = nullptr;
      if (const FieldInfo* f = rec->FindField(seg, &declaring)) {
        // `owner` and `field` move along with each step, so they end up naming the innermost field
        // passed.
        out.owner = address;
        out.field = f;
        address = f->Address(address);
        type = f->type;
        continue;
      }
      // A property has no address to step to, so the walk stops here and the remaining path is
      // followed later in the JSON its getter gives. `field` is cleared because an outer field may
      // have set it.
      if (const PropertyInfo* p = rec->FindProperty(seg, &declaring)) {
        out.owner = address;
        out.field = nullptr;
        out.property = p;
        out.type = p->type;
        out.address = nullptr;
        out.rest = std::string(path);
        return true;
      }
      error = "no member '" + std::string(seg) + "' in " + rec->name;
      return false;
    }
    if (const auto* list = dynamic_cast<const ListTypeBase*>(type)) {
      size_t i;
      // The index is tested against the list's present size, so a path that CheckMemberPath
      // accepts can still fail here.
      if (!ParseIndex(seg, i) || i >= list->Size(address)) {
        error = "no element '" + std::string(seg) + "' in a list of " + std::to_string(list->Size(address));
        return false;
      }
      address = list->Element(address, i);
      type = &list->element();
      continue;
    }
    // A plain value such as a vector: what is left picks a part of it when read.
    out.type = type;
    out.address = address;
    // The segment was already cut off, so it is put back in front of the remainder. For "offset.x"
    // the field took "offset", and `rest` becomes "x".
    out.rest = std::string(seg) + (path.empty() ? "" : "." + std::string(path));
    return true;
  }
  // The path ended on the value itself; `rest` is still empty from the fresh MemberPlace made in
  // FindOnType.
  out.type = type;
  out.address = address;
  return true;
}

bool FindOnType(const TypeInfo& type, void* owner, bool isComponent, std::string_view path, MemberPlace& out,
                std::string& error) {
  const std::string_view seg = NextSegment(path);
  const TypeInfo* declaring = nullptr;
  // A member is reached from the type that declares it, so a component pointer is first converted
  // to that type. The cast from void* is valid only because FindMember passes a Component* there;
  // a plain record is used as it stands.
  auto ownerFor = [&](const TypeInfo* d) {
    return isComponent ? d->fromComponent(static_cast<Component*>(owner)) : owner;
  };
  if (const FieldInfo* f = type.FindField(seg, &declaring)) {
    void* o = ownerFor(declaring);
    out = MemberPlace{};
    out.owner = o;
    out.field = f;
    return Descend(f->type, f->Address(o), path, out, error);
  }
  if (const PropertyInfo* p = type.FindProperty(seg, &declaring)) {
    out = MemberPlace{};
    out.owner = ownerFor(declaring);
    out.property = p;
    out.type = p->type;
    out.rest = std::string(path);
    return true;
  }
  error = "no field or property '" + std::string(seg) + "' in " + type.name;
  return false;
}

}  // namespace

bool FindMember(Component& component, std::string_view path, MemberPlace& out, std::string& error) {
  return FindOnType(component.type(), &component, true, path, out, error);
}

bool FindMember(const TypeInfo& type, void* record, std::string_view path, MemberPlace& out,
                std::string& error) {
  return FindOnType(type, record, false, path, out, error);
}

namespace {

std::string PartNames(const nlohmann::json& object) {
  std::string names;
  for (const auto& [key, value] : object.items()) names += (names.empty() ? "" : ", ") + key;
  return names.empty() ? "none" : names;
}

// The part of `whole` that `rest` names, or nullptr: an object's key, a list's index, or
// an array-shaped value's part by index or by x, y, z, w.
nlohmann::json* PartOf(nlohmann::json& whole, std::string_view rest, std::string& error) {
  nlohmann::json* at = &whole;
  while (!rest.empty()) {
    const std::string_view seg = NextSegment(rest);
    // The letter's position is its index: "z" gives 2. A longer text such as "xy" is found too,
    // hence the length test below, and npos fails the size test.
    const size_t axis = std::string_view("xyzw").find(seg);
    size_t i;
    if (at->is_object() && at->contains(seg)) {
      at = &(*at)[std::string(seg)];
    } else if (at->is_array() && ParseIndex(seg, i) && i < at->size()) {
      at = &(*at)[i];
    } else if (at->is_array() && seg.size() == 1 && axis < at->size()) {
      at = &(*at)[axis];
    } else {
      if (at->is_array())
        error = "no part '" + std::string(seg) + "' (the value has " + std::to_string(at->size()) + " parts)";
      else if (at->is_object())
        error = "no part '" + std::string(seg) + "' in the value (its parts: " + PartNames(*at) + ")";
      else
        error = "no part '" + std::string(seg) + "' in " + at->dump();
      return nullptr;
    }
  }
  return at;
}

}  // namespace

bool ReadMember(const MemberPlace& place, nlohmann::json& out, std::string& error) {
  // The value is always produced whole, then narrowed to the part. `out` is assigned only on
  // success.
  nlohmann::json whole;
  if (place.property == nullptr)
    place.type->Write(place.address, whole);
  else
    place.property->Get(place.owner, whole);
  const nlohmann::json* part = PartOf(whole, place.rest, error);
  if (part == nullptr) return false;
  out = *part;
  return true;
}

bool WriteMember(const MemberPlace& place, const nlohmann::json& value, ReadContext& ctx) {
  // Tested first, so that a read-only property is refused before its getter runs.
  if (place.property != nullptr && !place.property->writable) {
    ctx.Error("property '" + place.property->name + "' is read-only");
    return false;
  }
  const nlohmann::json* whole = &value;
  nlohmann::json changed;
  // A part cannot be written alone: the whole value is read with an empty `rest`, changed in JSON
  // and written back. With a value of [1, 2], setting "x" to 5 writes [5, 2].
  if (!place.rest.empty()) {
    std::string error;
    if (!ReadMember(MemberPlace{place.owner, place.field, place.property, place.type, place.address, ""},
                    changed, error)) {
      ctx.Error(error);
      return false;
    }
    nlohmann::json* part = PartOf(changed, place.rest, error);
    if (part == nullptr) {
      ctx.Error(error);
      return false;
    }
    *part = value;
    whole = &changed;
  }
  if (place.property == nullptr) return place.type->Read(place.address, *whole, ctx);
  return place.property->Set(place.owner, *whole, ctx);
}

namespace {

// The rest of a path from a value of `type`; `afterProperty`: inside a property's value,
// which holds a record's fields only (as its JSON has them).
bool CheckValuePath(const ValueType* type, std::string_view path, bool afterProperty, std::string& error) {
  while (!path.empty()) {
    const std::string_view seg = NextSegment(path);
    if (const TypeInfo* rec = type->record()) {
      if (const FieldInfo* f = rec->FindField(seg)) {
        type = f->type;
        continue;
      }
      // Unlike Descend, the walk goes on through the property's type, since there is no value to
      // look into.
      if (const PropertyInfo* p = !afterProperty ? rec->FindProperty(seg) : nullptr) {
        type = p->type;
        afterProperty = true;
        continue;
      }
      error = "no member '" + std::string(seg) + "' in " + rec->name;
      return false;
    }
    if (const auto* list = dynamic_cast<const ListTypeBase*>(type)) {
      size_t i;
      // Only the form of the index can be judged without a list.
      if (!ParseIndex(seg, i)) {
        error = "'" + std::string(seg) + "' is not an index of a list";
        return false;
      }
      type = &list->element();
      continue;
    }
    // A plain value: the rest of the path is its own to judge.
    const std::string rest = path.empty() ? std::string(seg) : std::string(seg) + "." + std::string(path);
    // As in Descend, the cut segment is rejoined first, so the type sees the entire remainder.
    if (type->HasPart(rest)) return true;
    error = "no part '" + rest + "' in " + std::string(type->name());
    return false;
  }
  return true;
}

}  // namespace

bool CheckMemberPath(const TypeInfo& type, std::string_view path, std::string& error) {
  const std::string_view seg = NextSegment(path);
  if (const FieldInfo* f = type.FindField(seg)) return CheckValuePath(f->type, path, false, error);
  // Starting at a property means everything after it lies inside its JSON, hence `afterProperty`
  // is true from the first step.
  if (const PropertyInfo* p = type.FindProperty(seg)) return CheckValuePath(p->type, path, true, error);
  error = "no field or property '" + std::string(seg) + "' in " + type.name;
  return false;
}

}  // namespace fennec
