/*
 * Reads, writes and calls members of a running scene by text. ObjectMember::Parse splits the text
 * into object, component and member; the access functions then find the object and component and
 * exchange JSON values with them. The clock, Transform and GameObject are served by name chains in
 * this file, and other components by the reflection registry and member paths. The Check functions
 * judge names and argument types without an engine. Failures put a message in `error`, and the
 * optional `miss` separates an absent object or component from a bad member, value or call.
 */
#include "platform/reflection/object_member.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/engine.h"
#include "platform/reflection/member_path.h"
#include "platform/scene/scene.h"

namespace fennec {

using nlohmann::json;

namespace {
constexpr std::string_view kClock = "Time";
}  // namespace

std::optional<ObjectMember> ObjectMember::Parse(std::string_view text, std::string& error) {
  // Splitting at the last colon lets an object path contain colons: "A:B:Stat.hp" gives the object
  // "A:B". A colon at the very start would mean an empty path and is refused.
  const size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) {
    error = "'" + std::string(text) + "': expected Path:Component.member";
    return std::nullopt;
  }
  // An empty component marks the clock from here on, and the other functions test for it.
  // "Time:Stat.hp" has a dot after the colon, so it is taken as an object called Time.
  const std::string_view rest = text.substr(colon + 1);
  // The game clock has members of its own and no component: "Time:timeScale".
  if (text.substr(0, colon) == kClock && !rest.empty() && rest.find('.') == std::string_view::npos)
    return ObjectMember{std::string(kClock), "", std::string(rest)};
  // The first dot ends the component name and later ones stay in the member:
  // "Player:Stat.health.currentVal" gives "Stat" and "health.currentVal". Neither half may be
  // empty.
  const size_t dot = rest.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == rest.size()) {
    error = "'" + std::string(text) + "': expected Path:Component.member";
    return std::nullopt;
  }
  return ObjectMember{std::string(text.substr(0, colon)), std::string(rest.substr(0, dot)),
                      std::string(rest.substr(dot + 1))};
}

// Gives back the form Parse takes, with no dot for a clock member.
std::string ObjectMember::ToString() const {
  return component.empty() ? object + ":" + member : object + ":" + component + "." + member;
}

namespace {

// This list and the two below serve CheckObjectMember only. The read functions have their own
// chains of names, so a member added in one place must be added in the other, or the check and the
// read will disagree.
constexpr std::string_view kTransformMembers[] = {"position",    "localPosition", "rotation",
                                                  "eulerAngles", "localRotation", "localEulerAngles",
                                                  "localScale",  "lossyScale"};
constexpr std::string_view kObjectMembers[] = {"active", "activeSelf", "activeInHierarchy",
                                               "name",   "tag",        "layer"};
constexpr std::string_view kClockMembers[] = {
    "timeScale", "time", "unscaledTime", "deltaTime", "unscaledDeltaTime", "fixedDeltaTime", "frameCount"};
// A time scale beyond this is a typing slip, not a fast-forward.
constexpr float kMaxTimeScale = 100;

template <size_t N>
bool OneOf(const std::string_view (&names)[N], std::string_view name) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// Goes through the reflected type, so a transform's vectors have the same JSON form as vector
// fields of components.
json Vec(const Vector3& v) {
  json j;
  ValueTypeOf<Vector3>().Write(&v, j);
  return j;
}

// The first problem the reader reports becomes the error; the fixed text covers a reader that
// fails without reporting one.
bool ToVec(const json& in, Vector3& out, std::string& error) {
  ReadContext ctx;
  if (ValueTypeOf<Vector3>().Read(&out, in, ctx)) return true;
  error = ctx.problems.empty() ? "expected [x, y, z]" : ctx.problems.front().message;
  return false;
}

// The first segment of a dotted member, and the rest.
std::pair<std::string_view, std::string_view> Split(std::string_view member) {
  const size_t dot = member.find('.');
  if (dot == std::string_view::npos) return {member, {}};
  return {member.substr(0, dot), member.substr(dot + 1)};
}

// Picks one element out of a whole value: "position.x", or an index into a list.
bool Pick(json& value, std::string_view rest, std::string& error) {
  while (!rest.empty()) {
    auto [seg, next] = Split(rest);
    rest = next;
    // A vector's part by letter or by index.
    size_t axis = seg.size() == 1 ? std::string_view("xyzw0123").find(seg) : std::string_view::npos;
    // Letters and digits share one search text, so the remainder by 4 is the index: "y" is found
    // at 1 and "1" at 5, and both give 1. npos must be kept out of this, because its remainder is
    // 3, a real index in a value of four parts.
    if (axis != std::string_view::npos) axis %= 4;
    if (value.is_array() && axis < value.size()) {
      // The element lives inside `value`, so it is copied out before `value` is replaced by it.
      value = json(value[axis]);
    } else if (value.is_object() && value.contains(seg)) {
      value = json(value[std::string(seg)]);
    } else {
      error = "no part '" + std::string(seg) + "' in " + value.dump();
      return false;
    }
  }
  return true;
}

bool ReadTransform(GameObject& o, std::string_view member, json& out, std::string& error) {
  auto [name, rest] = Split(member);
  const Transform& t = o.transform();
  // `rotation` and `localRotation` give Euler angles here, just as the members with Euler in their
  // names do.
  if (name == "position")
    out = Vec(t.position());
  else if (name == "localPosition")
    out = Vec(t.localPosition());
  else if (name == "rotation" || name == "eulerAngles")
    out = Vec(t.eulerAngles());
  else if (name == "localRotation" || name == "localEulerAngles")
    out = Vec(t.localEulerAngles());
  else if (name == "localScale")
    out = Vec(t.localScale());
  else if (name == "lossyScale")
    out = Vec(t.lossyScale());
  else {
    error = "no member '" + std::string(name) + "' in Transform";
    return false;
  }
  // `out` already holds the whole vector and is narrowed in place, so after a failure its content
  // means nothing and callers must go by the result.
  return Pick(out, rest, error);
}

// The member is compared whole, so a transform is set by full vectors only: "position.x" can be
// read but is refused here, as is `lossyScale`.
bool WriteTransform(GameObject& o, std::string_view member, const json& value, std::string& error) {
  Transform& t = o.transform();
  // This first chain refuses names that cannot be set before the value is looked at, and gives the
  // reader the current vector to start from.
  Vector3 v;
  if (member == "position")
    v = t.position();
  else if (member == "localPosition")
    v = t.localPosition();
  else if (member == "rotation" || member == "eulerAngles")
    v = t.eulerAngles();
  else if (member == "localRotation" || member == "localEulerAngles")
    v = t.localEulerAngles();
  else if (member == "localScale")
    v = t.localScale();
  else {
    error = "Transform." + std::string(member) + " cannot be set";
    return false;
  }
  if (!ToVec(value, v, error)) return false;
  // Names outside the first chain have returned by now, so the last branch can only be
  // `localScale`.
  if (member == "position")
    t.SetPosition(v);
  else if (member == "localPosition")
    t.SetLocalPosition(v);
  else if (member == "rotation" || member == "eulerAngles")
    t.SetEulerAngles(v);
  else if (member == "localRotation" || member == "localEulerAngles")
    t.SetLocalEulerAngles(v);
  else
    t.SetLocalScale(v);
  return true;
}

bool ReadObject(GameObject& o, std::string_view member, json& out, std::string& error) {
  // `active` is a second name for `activeSelf`, in WriteObject as well; `activeInHierarchy` can
  // only be read.
  if (member == "active" || member == "activeSelf")
    out = o.activeSelf();
  else if (member == "activeInHierarchy")
    out = o.activeInHierarchy();
  else if (member == "name")
    out = o.name();
  else if (member == "tag")
    out = o.tag();
  else if (member == "layer")
    out = o.layer();
  else {
    error = "no member '" + std::string(member) + "' in GameObject";
    return false;
  }
  return true;
}

bool WriteObject(GameObject& o, std::string_view member, const json& value, std::string& error) {
  // Each condition tests the name and the value's type together, so a known member given the wrong
  // type ends in the last branch with the same message as an unknown one.
  if ((member == "active" || member == "activeSelf") && value.is_boolean()) {
    o.SetActive(value.get<bool>());
  } else if (member == "name" && value.is_string()) {
    o.SetName(value.get<std::string>());
  } else if (member == "tag" && value.is_string()) {
    o.SetTag(value.get<std::string>());
  } else if (member == "layer" && (value.is_number_integer() || value.is_string())) {
    // A layer is given by number or by name. The range test follows the conversion and so covers
    // both, including a name that converts to a number outside 0 to 31.
    const int layer = value.is_string() ? layers::NameToLayer(value.get<std::string>()) : value.get<int>();
    if (layer < 0 || layer > 31) {
      error = "no layer " + value.dump();
      return false;
    }
    o.SetLayer(layer);
  } else {
    error = "GameObject." + std::string(member) + " cannot be set to " + value.dump();
    return false;
  }
  return true;
}

// Returns null for two reasons, an unregistered component type or an object without that
// component; `error` tells which, and is left alone on success.
Component* FindComponent(GameObject& o, const std::string& name, std::string& error) {
  const TypeInfo* type = registry::FindType(name);
  if (type == nullptr || !type->isComponent) {
    error = "unknown component type '" + name + "'";
    return nullptr;
  }
  Component* c = o.GetComponent(*type);
  if (c == nullptr) error = "'" + o.path() + "' has no " + name;
  return c;
}

// Inactive objects are found too, so one that is switched off can still be read or switched on
// again.
GameObject* FindObject(Engine& engine, const std::string& path, std::string& error) {
  GameObject* o = engine.FindIncludingInactive(path);
  if (o == nullptr) error = "no object '" + path + "'";
  return o;
}

bool ReadClock(const Time& t, std::string_view member, json& out, std::string& error) {
  // The float members are written through the reflected float type, which gives them the same JSON
  // form as float fields of components.
  const ValueType& f = ValueTypeOf<float>();
  if (member == "timeScale")
    f.Write(&t.timeScale, out);
  else if (member == "time")
    out = t.time;
  else if (member == "unscaledTime")
    out = t.unscaledTime;
  else if (member == "deltaTime")
    f.Write(&t.deltaTime, out);
  else if (member == "unscaledDeltaTime")
    f.Write(&t.unscaledDeltaTime, out);
  else if (member == "fixedDeltaTime")
    f.Write(&t.fixedDeltaTime, out);
  else if (member == "frameCount")
    out = t.frameCount;
  else {
    error = "no member '" + std::string(member) + "' in Time";
    return false;
  }
  return true;
}

bool WriteClock(Time& t, std::string_view member, const json& value, std::string& error) {
  if (member != "timeScale") {
    error = "Time:" + std::string(member) + " cannot be set";
    return false;
  }
  // The order matters: get<double> throws on a text, so the type is tested first, and NaN would
  // pass both range comparisons, so finiteness is tested before them. The limits 0 and 100
  // themselves are accepted.
  if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0 ||
      value.get<double>() > kMaxTimeScale) {
    error = "Time:timeScale takes a number from 0 to " + std::to_string(static_cast<int>(kMaxTimeScale)) +
            ", not " + value.dump();
    return false;
  }
  t.timeScale = value.get<float>();
  return true;
}

// The component's own switch, which every component has.
bool IsEnabled(std::string_view member) { return member == "enabled"; }

// For lookups that end before the member is reached; `miss` may be null when the caller does not
// need the reason.
bool Fail(MemberMiss* miss, MemberMiss why) {
  if (miss != nullptr) *miss = why;
  return false;
}

// For attempts that got as far as the member. Success resets `miss` to None, and a failure of
// whatever kind, such as a value that does not fit, counts as BadMember.
bool Done(MemberMiss* miss, bool ok) {
  if (miss != nullptr) *miss = ok ? MemberMiss::None : MemberMiss::BadMember;
  return ok;
}

}  // namespace

bool CheckObjectMember(const ObjectMember& m, std::string& error) {
  auto [name, rest] = Split(m.member);
  if (m.component.empty()) {
    // Clock members are compared whole because they have no parts.
    if (OneOf(kClockMembers, m.member)) return true;
    error = "no member '" + m.member + "' in Time";
    return false;
  }
  if (m.component == "Transform") {
    if (!OneOf(kTransformMembers, name)) {
      error = "no member '" + std::string(name) + "' in Transform";
      return false;
    }
    // A single part may follow, as in "position.x"; a second dot is refused, since a vector's part
    // is a plain number.
    if (rest.empty() || (rest.find('.') == std::string_view::npos && ValueTypeOf<Vector3>().HasPart(rest)))
      return true;
    error = "no part '" + std::string(rest) + "' in Transform." + std::string(name);
    return false;
  }
  if (m.component == "GameObject") {
    if (OneOf(kObjectMembers, m.member)) return true;
    error = "no member '" + m.member + "' in GameObject";
    return false;
  }
  const TypeInfo* type = registry::FindType(m.component);
  if (type == nullptr || !type->isComponent) {
    error = "unknown component type '" + m.component + "'";
    return false;
  }
  // Answered before the registry's member check, which does not cover this switch. It is a plain
  // bool, so nothing may follow it.
  if (IsEnabled(name)) {
    if (rest.empty()) return true;
    error = "no part '" + std::string(rest) + "' in " + m.component + ".enabled";
    return false;
  }
  return CheckMemberPath(*type, m.member, error);
}

bool ReadObjectMember(Engine& engine, const ObjectMember& m, json& out, std::string& error,
                      MemberMiss* miss) {
  // The clock belongs to the engine, so it is served before an object is looked up.
  if (m.component.empty()) return Done(miss, ReadClock(engine.time(), m.member, out, error));
  GameObject* o = FindObject(engine, m.object, error);
  if (o == nullptr) return Fail(miss, MemberMiss::NoObject);
  if (m.component == "Transform") return Done(miss, ReadTransform(*o, m.member, out, error));
  if (m.component == "GameObject") return Done(miss, ReadObject(*o, m.member, out, error));
  Component* c = FindComponent(*o, m.component, error);
  // The registry is asked again to tell the two failures apart: a type it knows is missing from
  // this object, while an unknown name is wrong on every object.
  if (c == nullptr)
    return Fail(miss,
                registry::FindType(m.component) != nullptr ? MemberMiss::NoComponent : MemberMiss::BadMember);
  if (IsEnabled(m.member)) {
    out = c->enabled();
    return Done(miss, true);
  }
  MemberPlace place;
  // The place is used at once, while the addresses it holds are still good.
  if (!FindMember(*c, m.member, place, error)) return Done(miss, false);
  return Done(miss, ReadMember(place, out, error));
}

bool WriteObjectMember(Engine& engine, const ObjectMember& m, const json& value, std::string& error,
                       MemberMiss* miss) {
  if (m.component.empty()) return Done(miss, WriteClock(engine.time(), m.member, value, error));
  GameObject* o = FindObject(engine, m.object, error);
  if (o == nullptr) return Fail(miss, MemberMiss::NoObject);
  if (m.component == "Transform") return Done(miss, WriteTransform(*o, m.member, value, error));
  if (m.component == "GameObject") return Done(miss, WriteObject(*o, m.member, value, error));
  Component* c = FindComponent(*o, m.component, error);
  if (c == nullptr)
    return Fail(miss,
                registry::FindType(m.component) != nullptr ? MemberMiss::NoComponent : MemberMiss::BadMember);
  if (IsEnabled(m.member)) {
    // Numbers are not taken as switches: 1 is refused, not read as true.
    if (!value.is_boolean()) {
      error = m.component + ".enabled takes true or false, not " + value.dump();
      return Done(miss, false);
    }
    c->SetEnabled(value.get<bool>());
    return Done(miss, true);
  }
  MemberPlace place;
  if (!FindMember(*c, m.member, place, error)) return Done(miss, false);
  // Collects both the problems found while reading the value and the references that still have to
  // be bound to objects.
  ReadContext ctx;
  if (!WriteMember(place, value, ctx)) {
    error = ctx.problems.empty() ? "cannot be set" : ctx.problems.front().message;
    return Done(miss, false);
  }
  if (!ctx.references.empty()) {
    // A reference set from outside resolves against the running scene at once.
    for (const auto& r : ctx.references) {
      // A target is a path with an optional ":Type" after its last colon. Without a colon, rfind
      // gives npos, substr keeps the whole text as the path and `named` stays null.
      GameObject* target = engine.FindIncludingInactive(r.target.substr(0, r.target.rfind(':')));
      const TypeInfo* named = nullptr;
      if (const size_t colon = r.target.rfind(':'); colon != std::string::npos)
        named = registry::FindType(r.target.substr(colon + 1));
      // References are bound in turn after the value itself was written, so a failure here leaves
      // the value and the earlier references in place.
      if (target == nullptr || !r.type->Assign(r.address, target, named)) {
        error = "no such object or component '" + r.target + "'";
        return Done(miss, false);
      }
    }
  }
  return Done(miss, true);
}

namespace {

// The words complete the "must be ..." message of ToArgs. The switch has no default, which lets
// the compiler warn about an ArgKind that is not handled.
const char* KindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::Bool:
      return "true or false";
    case ArgKind::Int:
      return "a whole number";
    case ArgKind::Float:
      return "a number";
    case ArgKind::String:
      return "a text";
    case ArgKind::None:
      break;
  }
  return "nothing";
}

// The argument as the operation takes it; the texts stay in `given`.
bool ToArg(const json& given, ArgKind kind, Arg& out) {
  switch (kind) {
    case ArgKind::Bool:
      if (!given.is_boolean()) return false;
      out = given.get<bool>();
      return true;
    case ArgKind::Int:
      // Strict about the JSON type: 2.0 is stored as a floating-point number and is refused,
      // whereas the Float case below takes both 2 and 2.5.
      if (!given.is_number_integer()) return false;
      out = given.get<int>();
      return true;
    case ArgKind::Float:
      if (!given.is_number()) return false;
      out = given.get<float>();
      return true;
    case ArgKind::String:
      if (!given.is_string()) return false;
      // get_ref yields the string held inside `given`; a copy would be a temporary and leave the
      // view dangling. The JSON arguments must therefore outlive the converted ones.
      out = std::string_view(given.get_ref<const std::string&>());
      return true;
    case ArgKind::None:
      break;
  }
  return false;
}

const OperationInfo* FindCallable(const ObjectMember& m, const TypeInfo** declaring, std::string& error) {
  // A clock member has no component, so it ends in the unknown type error. `declaring` receives
  // the type that declares the operation, which a caller needs only to invoke it.
  const TypeInfo* type = m.component.empty() ? nullptr : registry::FindType(m.component);
  if (type == nullptr || !type->isComponent) {
    error = "unknown component type '" + m.component + "'";
    return nullptr;
  }
  const OperationInfo* op = type->FindOperation(m.member, declaring);
  if (op == nullptr) error = m.component + " has no operation '" + m.member + "'";
  return op;
}

bool ToArgs(const OperationInfo& op, const ObjectMember& m, const json& args, std::vector<Arg>& out,
            std::string& error) {
  // The count must match exactly, and an operation without parameters still needs an empty array.
  if (!args.is_array() || args.size() != op.params.size()) {
    error = m.component + "." + m.member + " takes " + std::to_string(op.params.size()) + " argument" +
            (op.params.size() == 1 ? "" : "s");
    return false;
  }
  out.resize(args.size());
  for (size_t i = 0; i < args.size(); ++i) {
    if (!ToArg(args[i], op.params[i], out[i])) {
      // Arguments are counted from 1 in the message.
      error = m.component + "." + m.member + ": argument " + std::to_string(i + 1) + " must be " +
              KindName(op.params[i]) + ", not " + args[i].dump();
      return false;
    }
  }
  return true;
}

}  // namespace

// Converting the arguments is itself the test; the results are dropped and the object's path is
// not looked at.
bool CheckObjectOperation(const ObjectMember& m, const json& args, std::string& error) {
  const OperationInfo* op = FindCallable(m, nullptr, error);
  std::vector<Arg> converted;
  return op != nullptr && ToArgs(*op, m, args, converted, error);
}

bool CallObjectOperation(Engine& engine, const ObjectMember& m, const json& args, std::string& error,
                         MemberMiss* miss) {
  const TypeInfo* declaring = nullptr;
  const OperationInfo* op = FindCallable(m, &declaring, error);
  std::vector<Arg> converted;
  // The operation and its arguments are judged before the object is looked up, so a wrong call
  // reports BadMember even when the object is absent too.
  if (op == nullptr || !ToArgs(*op, m, args, converted, error)) return Fail(miss, MemberMiss::BadMember);
  GameObject* o = FindObject(engine, m.object, error);
  if (o == nullptr) return Fail(miss, MemberMiss::NoObject);
  Component* c = FindComponent(*o, m.component, error);
  if (c == nullptr) return Fail(miss, MemberMiss::NoComponent);
  // The operation expects a pointer to the type that declares it, so the component is converted to
  // that type first. The texts in `converted` point into `args`, which stays alive throughout the
  // call.
  if (!op->InvokeWith(declaring->fromComponent(c), converted)) {
    error = m.component + "." + m.member + " could not be called with " + args.dump();
    return Done(miss, false);
  }
  return Done(miss, true);
}

}  // namespace fennec
