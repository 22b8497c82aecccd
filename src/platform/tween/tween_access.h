#pragma once

#include <type_traits>
#include <utility>

#include "platform/scene/object.h"
#include "platform/tween/tween_value.h"

namespace fennec {

// How a tween reaches the value it moves: two plain functions on `target`, valid while
// `owner` (the object or component that holds the value) exists. When the owner is
// destroyed the tween ends without touching the value or calling back.
struct TweenAccess {
  Ref<Object> owner;
  void* target = nullptr;
  TweenValue (*get)(const void* target) = nullptr;
  void (*set)(void* target, const TweenValue& value) = nullptr;
};

// A value stored in a field of `owner`, written directly.
template <class V>
TweenAccess FieldAccess(Object& owner, V& value) {
  return {&owner, &value, [](const void* p) { return TweenValue::Of(*static_cast<const V*>(p)); },
          [](void* p, const TweenValue& v) { *static_cast<V*>(p) = v.template As<V>(); }};
}

// A value read and written through member functions of `target`, for values whose setter
// does more than store (a canvas group's alpha, a transform's position):
//   PropertyAccess<&CanvasGroup::alpha, &CanvasGroup::SetAlpha>(group, group)
template <auto Get, auto Set, class T>
TweenAccess PropertyAccess(T& target, Object& owner) {
  using V = std::decay_t<decltype((std::declval<const T&>().*Get)())>;
  return {&owner, &target, [](const void* p) { return TweenValue::Of((static_cast<const T*>(p)->*Get)()); },
          [](void* p, const TweenValue& v) { (static_cast<T*>(p)->*Set)(v.template As<V>()); }};
}

}  // namespace fennec
