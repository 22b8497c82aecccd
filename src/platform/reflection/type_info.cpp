/*
 * Keeps the process-wide map of registered types and answers member lookups along the chain of
 * base types. AddType files a pointer to a TypeInfo that lives elsewhere, and FindType and
 * AllTypes read the same map. Lookups by name go from the derived type to its bases; the gathering
 * methods list bases first.
 */
#include "platform/reflection/type_info.h"

#include <algorithm>
#include <map>

namespace fennec {
namespace {

// A function static, made on first use, because types register from initialisers in other source
// files, whose order across files is not fixed. std::less<> lets find take a string_view without
// building a string.
std::map<std::string, TypeInfo*, std::less<>>& Types() {
  static std::map<std::string, TypeInfo*, std::less<>> types;
  return types;
}

template <class List>
auto FindIn(const TypeInfo* t, std::string_view name, const TypeInfo** declaring, List TypeInfo::*list)
    -> decltype((t->*list)[0].get()) {
  // Nearest type first: a member of a subclass hides one of the same name in its base.
  for (; t != nullptr; t = t->base) {
    for (const auto& m : t->*list) {
      if (m->name == name) {
        if (declaring != nullptr) *declaring = t;
        return m.get();
      }
    }
  }
  return nullptr;
}

}  // namespace

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t != nullptr; t = t->base) {
    if (t == &other) return true;
  }
  return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view n, const TypeInfo** declaring) const {
  return FindIn(this, n, declaring, &TypeInfo::fields);
}

const PropertyInfo* TypeInfo::FindProperty(std::string_view n, const TypeInfo** declaring) const {
  return FindIn(this, n, declaring, &TypeInfo::properties);
}

const OperationInfo* TypeInfo::FindOperation(std::string_view n, const TypeInfo** declaring) const {
  return FindIn(this, n, declaring, &TypeInfo::operations);
}

void TypeInfo::AllFields(std::vector<std::pair<const FieldInfo*, const TypeInfo*>>& out) const {
  if (base != nullptr) base->AllFields(out);
  for (const auto& f : fields) out.emplace_back(f.get(), this);
}

void TypeInfo::AllProperties(std::vector<std::pair<const PropertyInfo*, const TypeInfo*>>& out) const {
  if (base != nullptr) base->AllProperties(out);
  for (const auto& p : properties) out.emplace_back(p.get(), this);
}

void TypeInfo::AllParameterWrites(std::vector<const ParameterWrite*>& out) const {
  if (base != nullptr) base->AllParameterWrites(out);
  for (const ParameterWrite& w : parameterWrites) out.push_back(&w);
}

namespace registry {

const TypeInfo* FindType(std::string_view name) {
  auto& t = Types();
  auto it = t.find(name);
  return it != t.end() ? it->second : nullptr;
}

// The key is copied from the name now, so the name must be set before this call.
void AddType(TypeInfo& type) { Types()[type.name] = &type; }

void AllTypes(std::vector<const TypeInfo*>& out) {
  for (const auto& [name, t] : Types()) out.push_back(t);
}

}  // namespace registry
}  // namespace fennec
