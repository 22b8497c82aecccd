#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/animation/animator_parameter_type.h"

namespace fennec {

class Component;
class ReadContext;
class ValueType;

// The argument of an operation called by name: none, or one plain value.
using Arg = std::variant<std::monostate, bool, int, float, std::string_view>;
enum class ArgKind { None, Bool, Int, Float, String };

struct FieldInfo {
  virtual ~FieldInfo() = default;
  std::string name;
  const ValueType* type = nullptr;
  // `owner` points at an object of the declaring type.
  virtual void* Address(void* owner) const = 0;
};

// A derived value (read-only) or one whose setter does more than store.
struct PropertyInfo {
  virtual ~PropertyInfo() = default;
  std::string name;
  const ValueType* type = nullptr;
  bool writable = false;
  virtual void Get(const void* owner, nlohmann::json& out) const = 0;
  virtual bool Set(void* owner, const nlohmann::json& in, ReadContext& ctx) const = 0;
};

struct OperationInfo {
  virtual ~OperationInfo() = default;
  std::string name;
  // The one argument messages and widget bindings pass; None for an operation that
  // takes none, or more than one (which they cannot call).
  ArgKind arg = ArgKind::None;
  // Every argument, in order (`fennec sim` calls with all of them).
  std::vector<ArgKind> params;
  // False, and nothing runs, when `arg` cannot be turned into the parameter, or the
  // operation takes more than one.
  virtual bool Invoke(void* owner, const Arg& arg) const = 0;
  // False, and nothing runs, unless `args` gives each parameter a value that fits.
  virtual bool InvokeWith(void* owner, std::span<const Arg> args) const = 0;
};

// A parameter of the animator on its object that a component (or a state hook, of
// the animator it sits on) sets, with the type it sets it as. `fennec content check`
// holds these against the controllers the scenes give those animators.
struct ParameterWrite {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
};

enum HookFlags : uint32_t {
  kHookUpdate = 1u << 0,
  kHookFixedUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
  // Contact callbacks: physics delivers each only to the types that override it.
  kHookTriggerEnter2D = 1u << 3,
  kHookTriggerStay2D = 1u << 4,
  kHookTriggerExit2D = 1u << 5,
  kHookCollisionEnter2D = 1u << 6,
  kHookCollisionStay2D = 1u << 7,
  kHookCollisionExit2D = 1u << 8,
};

// What the registry knows of one reflected type: a component or a plain record.
// Each type registers once, in its own source file (see reflect.h); lookups include
// everything the base types registered.
struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  bool isComponent = false;
  uint32_t hooks = 0;
  std::unique_ptr<Component> (*create)() = nullptr;
  // Ends the life of a component of exactly this type and starts a new one in the same
  // storage, as if freed and created again; returns the new one. Set with `create`.
  Component* (*renew)(Component*) = nullptr;
  // A component of this type (or a subclass) as a pointer to this type's members.
  void* (*fromComponent)(Component*) = nullptr;
  // Whether a component is of this type or a subclass.
  bool (*isInstance)(const Component*) = nullptr;
  // A default-made value of this type (a pointer to its members), for tools that show
  // the defaults; null for a type that cannot be made so. No engine is involved: a
  // component made here sits on no object and never wakes.
  std::shared_ptr<void> (*newDefault)() = nullptr;

  std::vector<std::unique_ptr<FieldInfo>> fields;
  std::vector<std::unique_ptr<PropertyInfo>> properties;
  std::vector<std::unique_ptr<OperationInfo>> operations;
  std::vector<ParameterWrite> parameterWrites;

  bool registered() const { return !name.empty(); }
  bool IsA(const TypeInfo& other) const;

  // Each finds the member here or in a base; `declaring` receives the type that
  // registered it, whose fromComponent turns a component into the right owner pointer.
  const FieldInfo* FindField(std::string_view name, const TypeInfo** declaring = nullptr) const;
  const PropertyInfo* FindProperty(std::string_view name, const TypeInfo** declaring = nullptr) const;
  const OperationInfo* FindOperation(std::string_view name, const TypeInfo** declaring = nullptr) const;
  // Fields in declaration order, bases first.
  void AllFields(std::vector<std::pair<const FieldInfo*, const TypeInfo*>>& out) const;
  // Properties in registration order, bases first.
  void AllProperties(std::vector<std::pair<const PropertyInfo*, const TypeInfo*>>& out) const;
  // The animator parameters this type and its bases write, bases first.
  void AllParameterWrites(std::vector<const ParameterWrite*>& out) const;
};

// The one TypeInfo of T, empty until T registers.
template <class T>
TypeInfo& TypeOf() {
  static TypeInfo info;
  return info;
}

namespace registry {
const TypeInfo* FindType(std::string_view name);
void AddType(TypeInfo& type);
// Every registered type, sorted by name.
void AllTypes(std::vector<const TypeInfo*>& out);
}  // namespace registry

}  // namespace fennec
