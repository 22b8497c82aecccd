#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <variant>
#include <vector>

#include "platform/reflection/type_info.h"
#include "platform/reflection/value_type.h"
#include "platform/scene/object.h"

namespace fennec {

class GameObject;

// One call that a widget's event makes, set in level data:
//   {"target": "Path:Component", "method": "Name", "argument": value}
// The target is the object at the path; with ":Component" the call goes to the first
// component of that type on it, through its registered operation; without, to the
// object itself, whose one operation is SetActive (a boolean). "argument" is optional;
// without it an operation that takes one gets the event's value (a toggle's state, a
// slider's value, a scroll list's item).
struct UiBinding {
  using Argument = std::variant<std::monostate, bool, int, float, std::string>;

  Ref<GameObject> target;
  const TypeInfo* component = nullptr;  // null: the object itself
  std::string method;
  Argument argument;
  // Found when read: the operation and the type that registered it.
  const OperationInfo* operation = nullptr;
  const TypeInfo* declaring = nullptr;

  // Makes the call, with `eventValue` standing in for a missing argument. A target
  // that is gone or has lost the component is skipped.
  void Invoke(const Arg& eventValue) const;
};

// The reflection of an event's binding list (see UiEvent). An event without a value
// requires an argument for operations that take one.
bool ReadUiBindings(std::vector<UiBinding>& out, const nlohmann::json& in, ReadContext& ctx,
                    bool eventHasValue);
void WriteUiBindings(const std::vector<UiBinding>& bindings, nlohmann::json& out);
// Whether `path` can name a part of a list of bindings as WriteUiBindings gives it: an
// index, then maybe "target", "method" or "argument".
bool IsUiBindingPath(std::string_view path);
void CopyUiBindings(std::vector<UiBinding>& dst, const std::vector<UiBinding>& src, const CopyContext& ctx);

}  // namespace fennec
