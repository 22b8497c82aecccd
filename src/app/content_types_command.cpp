#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/animation/state_hook.h"
#include "platform/reflection/type_info.h"
#include "platform/reflection/value_type.h"

namespace fennec::app {
namespace {

// How level data writes a value of `type`, in a word or a few.
std::string TypeLabel(const ValueType& type) {
  if (const auto* ref = dynamic_cast<const RefTypeBase*>(&type))
    return ref->componentType() != nullptr ? "reference to " + ref->componentType()->name
                                           : "reference to an object";
  if (const auto* list = dynamic_cast<const ListTypeBase*>(&type))
    return "list of " + TypeLabel(list->element());
  if (const auto* e = dynamic_cast<const EnumTypeBase*>(&type)) {
    std::string label = e->typeName + " (";
    for (const auto& [name, value] : e->names) label += (label.back() == '(' ? "" : ", ") + name;
    return label + ")";
  }
  if (const TypeInfo* record = type.record()) return record->name;
  return std::string(type.name());
}

const char* ArgLabel(ArgKind arg) {
  switch (arg) {
    case ArgKind::None:
      return "no argument";
    case ArgKind::Bool:
      return "a boolean";
    case ArgKind::Int:
      return "a whole number";
    case ArgKind::Float:
      return "a number";
    case ArgKind::String:
      return "a string";
  }
  return "";
}

// Rows of up to three columns, the first two padded to their widest cell.
void PrintRows(const char* heading, const std::vector<std::vector<std::string>>& rows) {
  if (rows.empty()) return;
  size_t width[2] = {0, 0};
  for (const auto& row : rows) {
    for (size_t c = 0; c < 2 && c + 1 < row.size(); ++c) width[c] = std::max(width[c], row[c].size());
  }
  std::printf("  %s\n", heading);
  for (const auto& row : rows) {
    std::string line = "   ";
    for (size_t c = 0; c < row.size(); ++c) {
      line += ' ' + row[c];
      if (c < 2 && c + 1 < row.size()) line.append(width[c] - row[c].size() + 1, ' ');
    }
    std::printf("%s\n", line.c_str());
  }
}

// The members a type registers itself, in the order it registers them; a base's come
// with the base.
void PrintType(const TypeInfo& type) {
  const char* kind = type.isComponent                          ? "component"
                     : FindStateHookType(type.name) != nullptr ? "state hook"
                                                               : "record";
  std::printf("%s: %s", type.name.c_str(), kind);
  if (type.base != nullptr) std::printf(", a %s", type.base->name.c_str());
  std::printf("\n");

  const std::shared_ptr<void> made = type.newDefault != nullptr ? type.newDefault() : nullptr;
  std::vector<std::vector<std::string>> rows;
  for (const auto& f : type.fields) {
    std::string value;
    if (made != nullptr) {
      nlohmann::json out;
      f->type->Write(f->Address(made.get()), out);
      value = out.dump();
    }
    rows.push_back({f->name, TypeLabel(*f->type), value});
  }
  PrintRows("fields (name, type, default)", rows);
  rows.clear();
  for (const auto& p : type.properties)
    rows.push_back({p->name, TypeLabel(*p->type), p->writable ? "settable" : "read-only"});
  PrintRows("properties", rows);
  rows.clear();
  for (const auto& o : type.operations) {
    // One of several arguments lists them all (`fennec sim` alone calls it).
    std::string args = o->params.size() > 1 ? "" : ArgLabel(o->arg);
    for (size_t i = 0; o->params.size() > 1 && i < o->params.size(); ++i)
      args += (i > 0 ? ", " : "") + std::string(ArgLabel(o->params[i]));
    rows.push_back({o->name, args});
  }
  PrintRows("operations (name, argument)", rows);
}

}  // namespace

// Prints every registered type, or the one named, with its members as the registry has
// them: what level data sets, what `fennec sim` watches, what messages call.
int RunContentTypes(Arguments args) {
  std::string only;
  while (!args.empty()) {
    std::string w = args.Take();
    if (IsHelp(w)) throw HelpRequest{"content"};
    if (w.starts_with("-") || !only.empty()) throw UsageError{"content types: unexpected " + w};
    only = std::move(w);
  }
  if (!only.empty()) {
    const TypeInfo* type = registry::FindType(only);
    if (type == nullptr)
      throw UsageError{"content types: no registered type '" + only + "' (names are case-sensitive)"};
    PrintType(*type);
    return 0;
  }
  std::vector<const TypeInfo*> all;
  registry::AllTypes(all);
  for (size_t i = 0; i < all.size(); ++i) {
    if (i > 0) std::printf("\n");
    PrintType(*all[i]);
  }
  return 0;
}

}  // namespace fennec::app
