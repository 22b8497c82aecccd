#pragma once

// Registration of reflected types. Each component or record registers once, at
// namespace scope in its own source file:
//
//   const bool kRegistered = RegisterComponent<BarScript>("BarScript", [](auto& t) {
//     t.Field("fillAmount", &BarScript::fillAmount);
//     t.Property("MaxValue", &BarScript::MaxValue, &BarScript::SetMaxValue);
//     t.Operation("Value", &BarScript::SetValue);
//   });
//
// Fields are what level data sets and Instantiate copies; properties are derived
// values or setters with side effects; operations are callable by name (messages,
// button bindings, `fennec sim`). A subclass names its base with t.Base<B>() and
// inherits the base's members. A component that sets parameters of the animator on
// its object says which, and as what (t.WritesParameter("Damaged",
// AnimatorParameterType::Trigger)), so that `fennec content check` finds controllers
// that declare them otherwise.

#include <functional>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/reflection/type_info.h"
#include "platform/reflection/value_type.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace fennec {

namespace detail {

template <class A>
bool ConvertArg(const Arg& arg, A& out) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>) {
    if (auto* b = std::get_if<bool>(&arg)) return out = *b, true;
    if (auto* i = std::get_if<int>(&arg)) return out = *i != 0, true;
    return false;
  } else if constexpr (std::is_integral_v<D>) {
    if (auto* i = std::get_if<int>(&arg)) return out = static_cast<D>(*i), true;
    if (auto* f = std::get_if<float>(&arg)) return out = static_cast<D>(*f), true;
    if (auto* b = std::get_if<bool>(&arg)) return out = *b ? 1 : 0, true;
    return false;
  } else if constexpr (std::is_floating_point_v<D>) {
    if (auto* f = std::get_if<float>(&arg)) return out = static_cast<D>(*f), true;
    if (auto* i = std::get_if<int>(&arg)) return out = static_cast<D>(*i), true;
    return false;
  } else if constexpr (std::is_enum_v<D>) {
    if (auto* i = std::get_if<int>(&arg)) return out = static_cast<D>(*i), true;
    return false;
  } else {
    static_assert(std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>,
                  "operations take no argument or one bool, number, enum or string");
    if (auto* s = std::get_if<std::string_view>(&arg)) return out = D(*s), true;
    return false;
  }
}

template <class A>
constexpr ArgKind KindOf() {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>)
    return ArgKind::Bool;
  else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
    return ArgKind::Int;
  else if constexpr (std::is_floating_point_v<D>)
    return ArgKind::Float;
  else
    return ArgKind::String;
}

template <class T, class V>
struct MemberField final : FieldInfo {
  V T::*member;
  explicit MemberField(V T::*m) : member(m) {}
  void* Address(void* owner) const override { return &(static_cast<T*>(owner)->*member); }
};

template <class T, class V, class G, class S>
struct CallableProperty final : PropertyInfo {
  G getter;
  S setter;
  CallableProperty(G g, S s) : getter(std::move(g)), setter(std::move(s)) {}
  void Get(const void* owner, nlohmann::json& out) const override {
    const V value = std::invoke(getter, *static_cast<const T*>(owner));
    type->Write(&value, out);
  }
  bool Set(void* owner, const nlohmann::json& in, ReadContext& ctx) const override {
    if constexpr (std::is_same_v<S, std::nullptr_t>) {
      return false;
    } else {
      V value = std::invoke(getter, *static_cast<const T*>(owner));
      if (!type->Read(&value, in, ctx)) return false;
      std::invoke(setter, *static_cast<T*>(owner), value);
      return true;
    }
  }
};

template <class T, class F, class A>
struct CallableOperation final : OperationInfo {
  F fn;
  explicit CallableOperation(F f) : fn(std::move(f)) {}
  bool Invoke(void* owner, const Arg& given) const override {
    T& self = *static_cast<T*>(owner);
    if constexpr (std::is_void_v<A>) {
      std::invoke(fn, self);
    } else {
      std::decay_t<A> value{};
      if (!ConvertArg(given, value)) return false;
      std::invoke(fn, self, value);
    }
    return true;
  }
  bool InvokeWith(void* owner, std::span<const Arg> args) const override {
    if (args.size() != params.size()) return false;
    return Invoke(owner, args.empty() ? Arg{} : args[0]);
  }
};

// An operation of several arguments (Params, a tuple of their plain types), which only
// callers that give them all reach.
template <class T, class F, class Params>
struct ListOperation final : OperationInfo {
  F fn;
  explicit ListOperation(F f) : fn(std::move(f)) {}
  bool Invoke(void*, const Arg&) const override { return false; }
  bool InvokeWith(void* owner, std::span<const Arg> args) const override {
    if (args.size() != std::tuple_size_v<Params>) return false;
    Params values{};
    const bool fit = std::apply(
        [&](auto&... v) {
          size_t i = 0;
          return (ConvertArg(args[i++], v) && ...);
        },
        values);
    if (!fit) return false;
    std::apply([&](auto&... v) { std::invoke(fn, *static_cast<T*>(owner), v...); }, values);
    return true;
  }
};

// The parameter of an operation: void, or its one argument type.
template <class F>
struct OperationArg;
template <class C, class R>
struct OperationArg<R (C::*)()> {
  using type = void;
};
template <class C, class R>
struct OperationArg<R (C::*)() const> {
  using type = void;
};
template <class C, class R, class A>
struct OperationArg<R (C::*)(A)> {
  using type = A;
};
template <class C, class R, class A>
struct OperationArg<R (C::*)(A) const> {
  using type = A;
};
template <class L, class R, class T>
struct OperationArg<R (L::*)(T&) const> {
  using type = void;
};
template <class L, class R, class T, class A>
struct OperationArg<R (L::*)(T&, A) const> {
  using type = A;
};
template <class F>
  requires requires { &F::operator(); }
struct OperationArg<F> : OperationArg<decltype(&F::operator())> {};

// The parameters of a callable(T&, A...) const as a tuple of their plain types.
template <class F>
struct LambdaParams;
template <class L, class R, class T, class... A>
struct LambdaParams<R (L::*)(T&, A...) const> {
  using type = std::tuple<std::decay_t<A>...>;
};

template <class T>
constexpr uint32_t HooksOf() {
  uint32_t h = 0;
  if (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) h |= kHookUpdate;
  if (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>) h |= kHookFixedUpdate;
  if (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>) h |= kHookLateUpdate;
  if (!std::is_same_v<decltype(&T::OnTriggerEnter2D), decltype(&Component::OnTriggerEnter2D)>)
    h |= kHookTriggerEnter2D;
  if (!std::is_same_v<decltype(&T::OnTriggerStay2D), decltype(&Component::OnTriggerStay2D)>)
    h |= kHookTriggerStay2D;
  if (!std::is_same_v<decltype(&T::OnTriggerExit2D), decltype(&Component::OnTriggerExit2D)>)
    h |= kHookTriggerExit2D;
  if (!std::is_same_v<decltype(&T::OnCollisionEnter2D), decltype(&Component::OnCollisionEnter2D)>)
    h |= kHookCollisionEnter2D;
  if (!std::is_same_v<decltype(&T::OnCollisionStay2D), decltype(&Component::OnCollisionStay2D)>)
    h |= kHookCollisionStay2D;
  if (!std::is_same_v<decltype(&T::OnCollisionExit2D), decltype(&Component::OnCollisionExit2D)>)
    h |= kHookCollisionExit2D;
  return h;
}

}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.base = &TypeOf<B>();
    return *this;
  }

  template <class V, class C>
  TypeBuilder& Field(std::string_view name, V C::*member) {
    static_assert(std::is_same_v<C, T>, "register a base's fields with the base");
    auto f = std::make_unique<detail::MemberField<T, V>>(member);
    f->name = name;
    f->type = &ValueTypeOf<V>();
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A read-only property: getter is a const member function or a callable(const T&).
  template <class G>
  TypeBuilder& Property(std::string_view name, G getter) {
    return AddProperty<G, std::nullptr_t>(name, std::move(getter), nullptr);
  }
  // A property whose setter (a member function or callable(T&, V)) does more than store.
  template <class G, class S>
  TypeBuilder& Property(std::string_view name, G getter, S setter) {
    return AddProperty<G, S>(name, std::move(getter), std::move(setter));
  }

  // A parameter of the animator on the component's object (for a state hook: of the
  // animator it sits on) that this type sets, and the type it sets it as: SetFloat is
  // Float, SetInteger Int, SetBool Bool, SetTrigger and ResetTrigger Trigger.
  TypeBuilder& WritesParameter(std::string name, AnimatorParameterType type) {
    info_.parameterWrites.push_back({std::move(name), type});
    return *this;
  }

  template <class F>
  TypeBuilder& Operation(std::string_view name, F fn) {
    using A = typename detail::OperationArg<F>::type;
    auto op = std::make_unique<detail::CallableOperation<T, F, A>>(std::move(fn));
    op->name = name;
    if constexpr (!std::is_void_v<A>) {
      op->arg = detail::KindOf<A>();
      op->params = {op->arg};
    }
    info_.operations.push_back(std::move(op));
    return *this;
  }
  // An operation of two or more arguments, as a callable(T&, A...): `fennec sim` calls
  // it with all of them; messages and widget bindings, which pass one, cannot.
  template <class F>
  TypeBuilder& OperationOfMany(std::string_view name, F fn) {
    using Params = typename detail::LambdaParams<decltype(&F::operator())>::type;
    static_assert(std::tuple_size_v<Params> >= 2, "register one argument or none with Operation");
    auto op = std::make_unique<detail::ListOperation<T, F, Params>>(std::move(fn));
    op->name = name;
    [&]<size_t... I>(std::index_sequence<I...>) {
      op->params = {detail::KindOf<std::tuple_element_t<I, Params>>()...};
    }(std::make_index_sequence<std::tuple_size_v<Params>>());
    info_.operations.push_back(std::move(op));
    return *this;
  }

 private:
  template <class G, class S>
  TypeBuilder& AddProperty(std::string_view name, G getter, S setter) {
    using V = std::decay_t<std::invoke_result_t<G, const T&>>;
    auto p = std::make_unique<detail::CallableProperty<T, V, G, S>>(std::move(getter), std::move(setter));
    p->name = name;
    p->type = &ValueTypeOf<V>();
    p->writable = !std::is_same_v<S, std::nullptr_t>;
    info_.properties.push_back(std::move(p));
    return *this;
  }

  TypeInfo& info_;
};

// Registers component type T under `name`. `define` receives a TypeBuilder<T>&.
template <class T, class F>
bool RegisterComponent(std::string_view name, F define) {
  static_assert(std::is_base_of_v<Component, T>);
  TypeInfo& info = TypeOf<T>();
  info.name = std::string(name);
  info.isComponent = true;
  info.hooks = detail::HooksOf<T>();
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    info.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    info.renew = [](Component* c) -> Component* {
      T* old = static_cast<T*>(c);
      old->~T();
      return ::new (static_cast<void*>(old)) T();
    };
    info.newDefault = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
  }
  info.fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
  info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
  TypeBuilder<T> builder(info);
  define(builder);
  registry::AddType(info);
  return true;
}

// Registers a plain record type (a value held inside components, such as a bounded
// stat), so that its fields can be set and watched by path.
template <class T, class F>
bool RegisterRecord(std::string_view name, F define) {
  TypeInfo& info = TypeOf<T>();
  info.name = std::string(name);
  if constexpr (std::is_default_constructible_v<T>) {
    info.newDefault = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
  }
  TypeBuilder<T> builder(info);
  define(builder);
  registry::AddType(info);
  return true;
}

// Registers the names of an enumeration; level data may give either a name or a number.
template <class E>
bool RegisterEnum(std::string_view name, std::initializer_list<std::pair<const char*, E>> values) {
  auto& type = ValueTypeFor<E>::Mutable();
  type.typeName = std::string(name);
  for (const auto& [n, v] : values) type.names.emplace_back(n, static_cast<int64_t>(v));
  return true;
}

template <class T>
class RefValueType final : public RefTypeBase {
 public:
  RefValueType() : RefTypeBase(ComponentTypeOf()) {}
  Object* Target(const void* ref) const override;
  GameObject* TargetObject(const void* ref) const override;

 protected:
  void SetObject(void* ref, GameObject* object) const override;
  bool SetComponent(void* ref, Component* component) const override;
  void Clear(void* ref) const override { static_cast<Ref<T>*>(ref)->Reset(); }
  void AssignCopy(void* dst, Object* target) const override {
    static_cast<Ref<T>*>(dst)->Reset(dynamic_cast<T*>(target));
  }

 private:
  static const TypeInfo* ComponentTypeOf() {
    if constexpr (std::is_same_v<T, GameObject>) {
      return nullptr;
    } else {
      return &TypeOf<T>();
    }
  }
};

template <class T>
Object* RefValueType<T>::Target(const void* ref) const {
  return static_cast<const Ref<T>*>(ref)->get();
}

template <class T>
GameObject* RefValueType<T>::TargetObject(const void* ref) const {
  T* t = static_cast<const Ref<T>*>(ref)->get();
  if (t == nullptr) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>) {
    return t;
  } else {
    return &t->gameObject();
  }
}

template <class T>
void RefValueType<T>::SetObject(void* ref, GameObject* object) const {
  if constexpr (std::is_same_v<T, GameObject>) {
    static_cast<Ref<T>*>(ref)->Reset(object);
  }
}

template <class T>
bool RefValueType<T>::SetComponent(void* ref, Component* component) const {
  if constexpr (std::is_same_v<T, GameObject>) {
    return false;
  } else {
    T* t = dynamic_cast<T*>(component);
    static_cast<Ref<T>*>(ref)->Reset(t);
    return t != nullptr;
  }
}

}  // namespace fennec
