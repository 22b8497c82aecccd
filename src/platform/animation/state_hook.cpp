/*
 * Keeps the state hook types in a map under their type's name; adding a name again overwrites its
 * entry in place.
 */
#include "platform/animation/state_hook.h"

#include <map>

namespace fennec {
namespace {

std::map<std::string, StateHookType, std::less<>>& HookTypes() {
  // Built on first use, so registration during static initialisation can rely on it.
  static std::map<std::string, StateHookType, std::less<>> types;
  return types;
}

}  // namespace

const StateHookType* FindStateHookType(std::string_view name) {
  auto& t = HookTypes();
  auto it = t.find(name);
  return it != t.end() ? &it->second : nullptr;
}

void detail::AddStateHookType(const StateHookType& type) { HookTypes()[type.type->name] = type; }

}  // namespace fennec
