/*
 * Reads, writes, copies and runs the calls that level data attaches to widget events. Reading
 * checks each entry against the registered operations, so a wrong name or argument type is
 * reported at load, and stores the operation found for later calls. Target objects are resolved
 * separately, through deferred references. When the event fires, Invoke picks the binding's own
 * argument or the event's value and hands it to the object or the component.
 */
#include "platform/ui/ui_binding.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/reflection/reflect.h"

namespace fennec {

using nlohmann::json;

namespace {

const RefTypeBase& ObjectRefType() { return static_cast<const RefTypeBase&>(ValueTypeOf<Ref<GameObject>>()); }

const char* KindName(ArgKind k) {
  switch (k) {
    case ArgKind::Bool:
      return "a boolean";
    case ArgKind::Int:
      return "a whole number";
    case ArgKind::Float:
      return "a number";
    case ArgKind::String:
      return "a string";
    case ArgKind::None:
      break;
  }
  return "nothing";
}

// A whole number also fits a Float parameter, because ReadArgument stores a JSON 3 as an int. The
// reverse does not hold: 3.5 is refused for an Int.
bool Fits(ArgKind wanted, const UiBinding::Argument& a) {
  switch (wanted) {
    case ArgKind::Bool:
      return std::holds_alternative<bool>(a);
    case ArgKind::Int:
      return std::holds_alternative<int>(a);
    case ArgKind::Float:
      return std::holds_alternative<int>(a) || std::holds_alternative<float>(a);
    case ArgKind::String:
      return std::holds_alternative<std::string>(a);
    case ArgKind::None:
      break;
  }
  return false;
}

// Null reads as no argument, the same as leaving the key out. Integers beyond 32 bits, such as
// 3000000000, fall through to float; lists and objects are refused.
bool ReadArgument(const json& in, UiBinding::Argument& out) {
  if (in.is_null())
    out = std::monostate{};
  else if (in.is_boolean())
    out = in.get<bool>();
  else if (in.is_number_integer() && in.get<int64_t>() >= INT32_MIN && in.get<int64_t>() <= INT32_MAX)
    out = in.get<int>();
  else if (in.is_number())
    out = in.get<float>();
  else if (in.is_string())
    out = in.get<std::string>();
  else
    return false;
  return true;
}

// One binding without its target resolved; false (reported) when it cannot be used.
bool ReadOne(const json& in, UiBinding& b, std::string& target, ReadContext& ctx, bool eventHasValue) {
  if (!in.is_object()) {
    ctx.Error(
        "a binding is {\"target\": \"Path:Component\", \"method\": \"Name\", \"argument\": value}, got " +
        in.dump().substr(0, 40));
    return false;
  }
  // An unknown key rejects the binding in the end, but the checks go on so that its other mistakes
  // are reported in the same pass.
  bool ok = true;
  for (const auto& [key, value] : in.items()) {
    if (key != "target" && key != "method" && key != "argument") {
      ctx.Error("unknown key '" + key + "' in a binding");
      ok = false;
    }
  }
  if (!in.contains("target") || !in["target"].is_string() || in["target"].get<std::string>().empty()) {
    ctx.Error("a binding needs a \"target\": \"Path\" or \"Path:Component\"");
    return false;
  }
  if (!in.contains("method") || !in["method"].is_string()) {
    ctx.Error("a binding needs a \"method\" name");
    return false;
  }
  target = in["target"].get<std::string>();
  b.method = in["method"].get<std::string>();
  if (in.contains("argument") && !ReadArgument(in["argument"], b.argument)) {
    ctx.Error("the argument of '" + b.method + "' must be a boolean, a number or a string");
    return false;
  }

  // These defaults describe SetActive on the object itself; a component target replaces them
  // below.
  ArgKind wanted = ArgKind::Bool;
  std::string callee = target;
  // The last colon splits the target, so "Menu/Volume:Slider" gives the type name "Slider". The
  // full string stays in target for the reference to resolve.
  if (const size_t colon = target.rfind(':'); colon != std::string::npos) {
    const std::string typeName = target.substr(colon + 1);
    b.component = registry::FindType(typeName);
    if (b.component == nullptr || !b.component->isComponent) {
      ctx.Error("unknown component type '" + typeName + "' in binding target '" + target + "'");
      return false;
    }
    // Also fills in the type that registered the operation, which Invoke needs to convert the
    // component pointer.
    b.operation = b.component->FindOperation(b.method, &b.declaring);
    if (b.operation == nullptr) {
      ctx.Error(typeName + " has no operation '" + b.method + "'");
      return false;
    }
    if (b.operation->params.size() > 1) {
      ctx.Error(typeName + "." + b.method + " takes " + std::to_string(b.operation->params.size()) +
                " arguments; a binding passes one at most");
      return false;
    }
    wanted = b.operation->arg;
    callee = typeName;
  } else if (b.method != "SetActive") {
    ctx.Error("'" + b.method +
              "' is not an operation of an object (only SetActive is; name a component as \"" + target +
              ":Component\")");
    return false;
  }
  const bool given = !std::holds_alternative<std::monostate>(b.argument);
  if (wanted == ArgKind::None && given) {
    ctx.Error(callee + "." + b.method + " takes no argument");
    return false;
  }
  // Only the presence of an event value is checked here. Whether it converts to the wanted kind
  // shows when the event fires, and Invoke logs a failure.
  if (wanted != ArgKind::None && !given && !eventHasValue) {
    ctx.Error(callee + "." + b.method + " needs an argument: " + KindName(wanted));
    return false;
  }
  if (given && !Fits(wanted, b.argument)) {
    ctx.Error(callee + "." + b.method + " takes " + KindName(wanted) + ", got " + in["argument"].dump());
    return false;
  }
  return ok;
}

}  // namespace

bool ReadUiBindings(std::vector<UiBinding>& out, const json& in, ReadContext& ctx, bool eventHasValue) {
  if (!in.is_array()) {
    ctx.Error("expected a list of bindings, got " + in.dump().substr(0, 40));
    return false;
  }
  // The member name is extended per entry so that messages point to one, as in
  // "onValueChanged[2]", and is put back before returning.
  const std::string member = ctx.member;
  auto at = [&](size_t i) { return member + "[" + std::to_string(i) + "]"; };
  std::vector<UiBinding> read;
  // Rejected entries drop out of the list, so positions shift: if entry 0 fails, entry 1 becomes
  // out[0] but must still be reported as [1].
  std::vector<std::pair<std::string, size_t>> targets;  // and the binding's place in the data
  bool ok = true;
  for (size_t i = 0; i < in.size(); ++i) {
    ctx.member = at(i);
    UiBinding b;
    std::string target;
    if (ReadOne(in[i], b, target, ctx, eventHasValue)) {
      read.push_back(std::move(b));
      targets.emplace_back(std::move(target), i);
    } else {
      ok = false;
    }
  }
  // The targets resolve once the whole file is built, into the list's final places.
  out = std::move(read);
  // The context is given addresses of elements in out, so this waits until the list has its final
  // size. Adding or removing bindings before the references resolve could leave those addresses
  // dangling.
  for (size_t i = 0; i < out.size(); ++i) {
    ctx.member = at(targets[i].second);
    // The existing list has been replaced even when some entries failed; the good ones are kept
    // and the result is false.
    ctx.DeferReference(ObjectRefType(), &out[i].target, targets[i].first);
  }
  ctx.member = member;
  return ok;
}

void WriteUiBindings(const std::vector<UiBinding>& bindings, json& out) {
  out = json::array();
  for (const UiBinding& b : bindings) {
    json e = json::object();
    const GameObject* o = b.target.get();
    e["target"] = o == nullptr ? json(nullptr)
                               : json(o->path() + (b.component != nullptr ? ":" + b.component->name : ""));
    e["method"] = b.method;
    std::visit(
        [&](const auto& v) {
          // A binding without an argument gets no key, so reading it back uses the event's value
          // again.
          if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) e["argument"] = v;
        },
        b.argument);
    out.push_back(std::move(e));
  }
}

bool IsUiBindingPath(std::string_view path) {
  // "2" and "2.method" pass; ".method", "x.method" and "2.other" do not. The index is checked for
  // digits only, not against the length of a list.
  const size_t dot = path.find('.');
  const std::string_view index = path.substr(0, dot);
  if (index.empty() || index.find_first_not_of("0123456789") != std::string_view::npos) return false;
  if (dot == std::string_view::npos) return true;
  const std::string_view member = path.substr(dot + 1);
  return member == "target" || member == "method" || member == "argument";
}

void CopyUiBindings(std::vector<UiBinding>& dst, const std::vector<UiBinding>& src, const CopyContext& ctx) {
  dst = src;
  // The assignment copies everything, including the pointers to shared type data. The targets are
  // then copied again through the context, which can redirect those inside the copied tree.
  for (size_t i = 0; i < src.size(); ++i) ObjectRefType().Copy(&dst[i].target, &src[i].target, ctx);
}

void UiBinding::Invoke(const Arg& eventValue) const {
  GameObject* o = target.get();
  if (o == nullptr) return;
  // A string argument is passed as a view into this binding, without copying the text.
  Arg arg = std::visit(
      [](const auto& v) -> Arg {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
          return std::string_view(v);
        else
          return v;
      },
      argument);
  // The binding's own argument wins; the event's value only fills a gap. For an event without a
  // value it stays empty.
  if (std::holds_alternative<std::monostate>(arg)) arg = eventValue;
  if (component == nullptr) {
    bool active = false;
    if (detail::ConvertArg(arg, active))
      o->SetActive(active);
    else
      log::Error("%s: SetActive needs a boolean", o->path().c_str());
    return;
  }
  // Looked up at each call rather than stored, so a component removed since loading is simply
  // skipped.
  Component* c = o->GetComponent(*component);
  if (c == nullptr || operation == nullptr) return;
  // The operation expects a pointer to the type that registered it, which need not be the
  // component's own type, hence the conversion through declaring.
  if (!operation->Invoke(declaring->fromComponent(c), arg))
    log::Error("%s: %s.%s cannot take the event's value", o->path().c_str(), component->name.c_str(),
               method.c_str());
}

}  // namespace fennec
