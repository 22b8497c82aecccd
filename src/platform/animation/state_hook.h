#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/reflection/reflect.h"

namespace fennec {

class Animator;

// What a hook is told about the state it sits on.
struct AnimatorStateInfo {
  std::string_view name;  // "" when the animator has no controller
  float length = 1;       // seconds at speed 1
  float speed = 1;        // the state's own speed factor
  bool loop = false;
  // 0 at entry, 1 after one length; it keeps growing past 1 (2.5: half-way through the
  // third loop, or 1.5 lengths past the end of a state that does not loop).
  float normalizedTime = 0;

  bool IsName(std::string_view n) const { return name == n; }
};

// Behaviour attached to a state in controller data, named after the state it serves
// ("EnemyDeath", "FreezeWhileAnimation"). Each animator gets its own instances, copied
// from the values the controller data gives, so a hook may keep per-entry state in its
// fields. A hook reaches the scene through the animator (animator.gameObject(), the
// animator's object). Calls come while the animator advances (docs/animation.md):
// enter once, then an update on every later advance while the state is current, then
// exit; on one layer the exit of a state always comes before the enter of the next.
class StateHook {
 public:
  virtual ~StateHook() = default;
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
};

// A registered hook class: its reflected fields and how to make one.
struct StateHookType {
  const TypeInfo* type = nullptr;
  std::unique_ptr<StateHook> (*make)() = nullptr;
  // The hook as a pointer to the members its TypeInfo describes.
  void* (*members)(StateHook*) = nullptr;
};

// nullptr when no hook class has this name.
const StateHookType* FindStateHookType(std::string_view name);

namespace detail {
void AddStateHookType(const StateHookType& type);
}

// Registers hook class T under `name`, once, at namespace scope in its own source file:
//
//   const bool kRegistered = RegisterStateHook<EnemyDeath>("EnemyDeath", [](auto& t) {
//     t.Field("inProgress", &EnemyDeath::inProgress);
//   });
//
// Its fields are what controller data sets. The name also enters the reflection
// registry (as a plain record type), so tools can list the hooks and their fields.
template <class T, class F>
bool RegisterStateHook(std::string_view name, F define) {
  static_assert(std::is_base_of_v<StateHook, T> && std::is_default_constructible_v<T>);
  TypeInfo& info = TypeOf<T>();
  info.name = std::string(name);
  info.newDefault = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
  TypeBuilder<T> builder(info);
  define(builder);
  registry::AddType(info);
  detail::AddStateHookType({&info, []() -> std::unique_ptr<StateHook> { return std::make_unique<T>(); },
                            [](StateHook* h) -> void* { return static_cast<T*>(h); }});
  return true;
}

}  // namespace fennec
