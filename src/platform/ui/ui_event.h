#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/event.h"
#include "platform/reflection/value_type.h"
#include "platform/ui/ui_binding.h"

namespace fennec {

// A widget's event: the bindings from level data run first, in order, then the
// listeners added at run time. Args is empty (a click) or one bool, int or float,
// which bindings without an argument of their own receive.
template <class... Args>
class UiEvent {
  static_assert(sizeof...(Args) <= 1, "a widget event carries at most one value");

 public:
  std::vector<UiBinding> bindings;

  uint64_t AddListener(std::function<void(Args...)> listener) {
    return listeners_.AddListener(std::move(listener));
  }
  void RemoveListener(uint64_t id) { listeners_.RemoveListener(id); }
  // The run-time listeners only; the bindings stay.
  void RemoveAllListeners() { listeners_.RemoveAllListeners(); }
  size_t listenerCount() const { return listeners_.listenerCount(); }

  void Invoke(Args... args) {
    const Arg value = ToArg(args...);
    // By index: a call may reach back into this widget.
    for (size_t i = 0; i < bindings.size(); ++i) bindings[i].Invoke(value);
    listeners_.Invoke(args...);
  }

 private:
  static Arg ToArg() { return {}; }
  template <class A>
  static Arg ToArg(A a) {
    if constexpr (std::is_same_v<A, bool>)
      return a;
    else if constexpr (std::is_integral_v<A>)
      return static_cast<int>(a);
    else
      return static_cast<float>(a);
  }

  Event<Args...> listeners_;
};

// In level data an event is its list of bindings; a copied widget's bindings point into
// the copy where their targets were inside the copied tree. Listeners are never copied.
template <class... Args>
struct ValueTypeFor<UiEvent<Args...>> {
  static const ValueType& Get() {
    class Type final : public ValueType {
     public:
      std::string_view name() const override { return "a list of bindings"; }
      bool Read(void* dst, const nlohmann::json& in, ReadContext& ctx) const override {
        return ReadUiBindings(static_cast<UiEvent<Args...>*>(dst)->bindings, in, ctx, sizeof...(Args) > 0);
      }
      void Write(const void* src, nlohmann::json& out) const override {
        WriteUiBindings(static_cast<const UiEvent<Args...>*>(src)->bindings, out);
      }
      void Copy(void* dst, const void* src, const CopyContext& ctx) const override {
        CopyUiBindings(static_cast<UiEvent<Args...>*>(dst)->bindings,
                       static_cast<const UiEvent<Args...>*>(src)->bindings, ctx);
      }
      bool HasPart(std::string_view path) const override { return IsUiBindingPath(path); }
    };
    static const Type type;
    return type;
  }
};

}  // namespace fennec
