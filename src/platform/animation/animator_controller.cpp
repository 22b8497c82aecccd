/*
 * Turns a controller's JSON into the tables the state machine runs on, and copies hook prototypes
 * for single animators. Names become indices while reading, so the order matters: parameters come
 * before layers, and all states of a layer are named before any transition is read. Faults are
 * collected as problems with the place where they occurred, and reading goes on past them. A
 * controller with such faults is still returned; null comes back only when no JSON object could be
 * had from the file.
 */
#include "platform/animation/animator_controller.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace fennec {

using nlohmann::json;

// Gives the position in the list, which is also the index of the value in each animator, or -1.
// Names are compared exactly, letter case included.
int AnimatorController::FindParameter(std::string_view parameter) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == parameter) return static_cast<int>(i);
  }
  return -1;
}

// Searches the given layer only, so two layers may each have a state of the same name.
int AnimatorController::FindState(const AnimatorLayer& layer, std::string_view state) const {
  for (size_t i = 0; i < layer.states.size(); ++i) {
    if (layer.states[i].name == state) return static_cast<int>(i);
  }
  return -1;
}

namespace {

// Reads the controller file, one problem at a time into ctx; objectPath names the
// layer and state being read ("Base/Idle"), member the key.
class ControllerReader {
 public:
  ControllerReader(AnimatorController& out, ReadContext& ctx) : c_(out), ctx_(ctx) {}

  void Read(const json& doc) {
    static const char* const kKeys[] = {"parameters", "layers"};
    UnknownKeys(doc, kKeys);
    if (const json* list = List(doc, "parameters")) {
      for (const json& p : *list) ReadParameter(p);
    }
    const json* layers = List(doc, "layers");
    if (layers == nullptr || layers->empty()) {
      ctx_.member.clear();
      // The controller is still handed back with its parameters, and an animator using it has no
      // layer to advance. A "layers" that is not a list is reported twice, by List and here.
      ctx_.Error("a controller needs at least one layer in \"layers\"");
      return;
    }
    for (const json& l : *layers) ReadLayer(l);
  }

 private:
  // Unknown keys are only reported; the rest of the object is read as usual.
  template <size_t N>
  void UnknownKeys(const json& j, const char* const (&keys)[N]) {
    for (const auto& [key, value] : j.items()) {
      if (std::find_if(std::begin(keys), std::end(keys), [&](const char* k) { return key == k; }) ==
          std::end(keys)) {
        ctx_.member = key;
        ctx_.Error("unknown key '" + key + "'");
      }
    }
    // The helpers leave the member empty when they are done, so that a later error about the whole
    // object is not blamed on the last key read.
    ctx_.member.clear();
  }

  // The list under `key`, or null (reported when present but not a list).
  const json* List(const json& j, const char* key) {
    if (!j.contains(key)) return nullptr;
    if (!j[key].is_array()) {
      ctx_.member = key;
      ctx_.Error("expected a list");
      ctx_.member.clear();
      return nullptr;
    }
    // Points into the parsed document, which must stay alive and unchanged while the reader works.
    return &j[key];
  }

  // Each reads an optional key; a value of the wrong kind is reported and ignored.
  template <class T, class Fits>
  bool Optional(const json& j, const char* key, T& out, Fits fits, const char* expected) {
    // The result tells whether `out` was written. Otherwise `out` keeps what it held, which is how
    // defaults survive, and a caller that must have the key adds an error of its own.
    if (!j.contains(key)) return false;
    ctx_.member = key;
    const bool ok = fits(j[key]);
    if (ok)
      out = j[key].get<T>();
    else
      ctx_.Error(std::string("expected ") + expected + ", got " + j[key].dump());
    ctx_.member.clear();
    return ok;
  }
  bool Number(const json& j, const char* key, float& out) {
    return Optional(
        j, key, out, [](const json& v) { return v.is_number(); }, "a number");
  }
  bool Whole(const json& j, const char* key, int& out) {
    return Optional(
        j, key, out,
        [](const json& v) {
          // 3000000000 is refused because it is above the largest int, 2147483647. So is 2.0,
          // which the JSON library holds as a floating-point number.
          return v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
        },
        "a whole number");
  }
  bool Flag(const json& j, const char* key, bool& out) {
    return Optional(
        j, key, out, [](const json& v) { return v.is_boolean(); }, "true or false");
  }
  // An empty string counts as a value of the wrong kind, so a name taken from here has at least
  // one character.
  bool Text(const json& j, const char* key, std::string& out) {
    return Optional(
        j, key, out, [](const json& v) { return v.is_string() && !v.get_ref<const std::string&>().empty(); },
        "a name");
  }

  void ReadParameter(const json& p) {
    ctx_.objectPath = "parameters";
    if (!p.is_object()) {
      ctx_.Error("expected a parameter description, got " + p.dump());
      return;
    }
    static const char* const kKeys[] = {"name", "type", "default"};
    UnknownKeys(p, kKeys);
    AnimatorParameter param;
    std::string type;
    if (!Text(p, "name", param.name)) {
      ctx_.Error("a parameter needs a \"name\"");
      return;
    }
    ctx_.objectPath = "parameters/" + param.name;
    // The first parameter of a name stays. Names must be unique because conditions and game code
    // find parameters by them.
    if (c_.FindParameter(param.name) >= 0) {
      ctx_.Error("a second parameter of this name");
      return;
    }
    // A bad type drops the whole parameter, while a bad default below is only reported. Conditions
    // that name a dropped parameter fail in turn and take their transitions with them.
    if (!Text(p, "type", type) || (type != "float" && type != "int" && type != "bool" && type != "trigger")) {
      ctx_.Error("a parameter needs a \"type\": float, int, bool or trigger");
      return;
    }
    if (type == "float") {
      param.type = AnimatorParameterType::Float;
      Number(p, "default", param.defaultFloat);
    } else if (type == "int") {
      param.type = AnimatorParameterType::Int;
      Whole(p, "default", param.defaultInt);
    } else if (type == "bool") {
      param.type = AnimatorParameterType::Bool;
      Flag(p, "default", param.defaultBool);
    } else {
      param.type = AnimatorParameterType::Trigger;
      // The parameter is kept all the same; only its default is ignored.
      if (p.contains("default")) {
        ctx_.member = "default";
        ctx_.Error("a trigger always starts unset");
        ctx_.member.clear();
      }
    }
    c_.parameters.push_back(std::move(param));
  }

  void ReadLayer(const json& l) {
    // Counts the layers kept so far, so after one good layer a nameless one is "Layer 1". A layer
    // that was left out does not use up a number.
    const std::string name = "Layer " + std::to_string(c_.layers.size());
    ctx_.objectPath = name;
    if (!l.is_object()) {
      ctx_.Error("expected a layer description, got " + l.dump());
      return;
    }
    static const char* const kKeys[] = {"name", "states", "defaultState", "anyState"};
    UnknownKeys(l, kKeys);
    AnimatorLayer layer;
    layer.name = name;
    Text(l, "name", layer.name);
    ctx_.objectPath = layer.name;
    const json* states = List(l, "states");
    // Names first, so that transitions can lead to any state of the layer.
    std::vector<const json*> stateData;
    if (states != nullptr) {
      for (const json& s : *states) {
        // Set again in each round, because the error for a repeated name moves the path to that
        // state.
        ctx_.objectPath = layer.name;
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
            s["name"].get_ref<const std::string&>().empty()) {
          ctx_.Error("a state needs a \"name\"");
          continue;
        }
        AnimatorState state;
        state.name = s["name"].get<std::string>();
        // The first state of a name stays, as transitions and Play find states by name.
        if (c_.FindState(layer, state.name) >= 0) {
          ctx_.objectPath = layer.name + "/" + state.name;
          ctx_.Error("a second state of this name");
          continue;
        }
        layer.states.push_back(std::move(state));
        // Both lists grow together, so stateData[i] stays the JSON of layer.states[i] even when
        // entries before it were skipped.
        stateData.push_back(&s);
      }
    }
    ctx_.objectPath = layer.name;
    // An animator starts each layer in its default state and indexes the states with it, so a
    // layer without states must not get through.
    if (layer.states.empty()) {
      ctx_.Error("a layer needs at least one state in \"states\"; the layer is left out");
      return;
    }
    std::string defaultState;
    if (Text(l, "defaultState", defaultState)) {
      const int d = c_.FindState(layer, defaultState);
      if (d < 0) {
        ctx_.member = "defaultState";
        ctx_.Error("no state '" + defaultState + "' in this layer; the first state is the default");
        ctx_.member.clear();
      } else {
        layer.defaultState = d;
      }
    }
    // The list of states is complete, and transitions now store positions in it. ReadState fills
    // each state in place and must not add, remove or reorder any.
    for (size_t i = 0; i < layer.states.size(); ++i) ReadState(*stateData[i], layer, layer.states[i]);
    ctx_.objectPath = layer.name + "/anyState";
    if (const json* any = List(l, "anyState")) {
      for (const json& t : *any) {
        AnimatorTransition transition;
        if (ReadTransition(t, layer, transition, /*fromAnyState=*/true))
          layer.anyState.push_back(std::move(transition));
      }
    }
    c_.layers.push_back(std::move(layer));
  }

  void ReadState(const json& s, const AnimatorLayer& layer, AnimatorState& state) {
    ctx_.objectPath = layer.name + "/" + state.name;
    static const char* const kKeys[] = {"name", "length", "loop", "speed", "transitions", "hooks"};
    UnknownKeys(s, kKeys);
    // Read into a local first, so that a length of 0 or less never reaches the state:
    // Animator::Advance divides by it.
    float length = state.length;
    if (Number(s, "length", length)) {
      if (length > 0) {
        state.length = length;
      } else {
        ctx_.member = "length";
        ctx_.Error("a state's length must be above 0 seconds; it stays 1");
        ctx_.member.clear();
      }
    }
    Flag(s, "loop", state.loop);
    // Any number is taken: 0 holds the state's time still, and a negative one runs it backwards.
    Number(s, "speed", state.speed);
    if (const json* list = List(s, "transitions")) {
      for (const json& t : *list) {
        AnimatorTransition transition;
        if (ReadTransition(t, layer, transition, /*fromAnyState=*/false))
          state.transitions.push_back(std::move(transition));
      }
    }
    if (const json* list = List(s, "hooks")) {
      for (size_t i = 0; i < list->size(); ++i) ReadHook((*list)[i], state);
    }
  }

  // Returns false when the transition has to be left out. After an unknown target, a negative exit
  // time or a bad condition it still reads on, so that one load reports all the faults.
  bool ReadTransition(const json& t, const AnimatorLayer& layer, AnimatorTransition& out, bool fromAnyState) {
    // Kept because the path is extended by the target below and must be put back for the
    // transitions that follow. The two early returns come before that change and need no
    // restoring.
    const std::string where = ctx_.objectPath;
    if (!t.is_object()) {
      ctx_.Error("expected a transition description, got " + t.dump());
      return false;
    }
    static const char* const kKeys[] = {"to", "conditions", "exitTime", "duration", "canTransitionToSelf"};
    UnknownKeys(t, kKeys);
    std::string to;
    if (!Text(t, "to", to)) {
      ctx_.Error("a transition needs \"to\": the state it leads to");
      return false;
    }
    ctx_.objectPath = where + " -> " + to;
    out.to = c_.FindState(layer, to);
    bool ok = out.to >= 0;
    if (!ok) ctx_.Error("no state '" + to + "' in this layer; the transition is left out");
    float exitTime = 0;
    if (Number(t, "exitTime", exitTime)) {
      if (fromAnyState) {
        ctx_.member = "exitTime";
        ctx_.Error("an \"any state\" transition has no state to time; the exit time is ignored");
      } else if (exitTime < 0) {
        ctx_.member = "exitTime";
        ctx_.Error("an exit time cannot be negative; the transition is left out");
        ok = false;
      } else {
        out.exitTime = exitTime;
      }
      ctx_.member.clear();
    }
    if (Number(t, "duration", out.duration) && out.duration < 0) {
      ctx_.member = "duration";
      ctx_.Error("a duration cannot be negative; it is 0");
      ctx_.member.clear();
      out.duration = 0;
    }
    // The value is stored even so, but Animator::Ready looks at it only for transitions from any
    // state.
    if (Flag(t, "canTransitionToSelf", out.canTransitionToSelf) && !fromAnyState) {
      ctx_.member = "canTransitionToSelf";
      ctx_.Error("only \"any state\" transitions have this flag");
      ctx_.member.clear();
    }
    if (const json* list = List(t, "conditions")) {
      for (const json& c : *list) {
        AnimatorCondition condition;
        // One bad condition drops the whole transition, because with the remaining ones alone it
        // would fire more readily than the data says.
        if (ReadCondition(c, condition))
          out.conditions.push_back(condition);
        else
          ok = false;
      }
    }
    // A transition from any state that gave only an exit time ends here, since that was ignored
    // above. Testing `ok` first spares a transition already rejected this second message.
    if (ok && out.conditions.empty() && !out.exitTime) {
      ctx_.Error(
          "a transition needs conditions or an exit time, else it would fire at every advance; "
          "it is left out");
      ok = false;
    }
    ctx_.objectPath = where;
    return ok;
  }

  bool ReadCondition(const json& c, AnimatorCondition& out) {
    ctx_.member = "conditions";
    if (!c.is_object() || !c.contains("parameter") || !c["parameter"].is_string()) {
      ctx_.Error("a condition needs a \"parameter\"; the transition is left out");
      ctx_.member.clear();
      return false;
    }
    const std::string name = c["parameter"].get<std::string>();
    // Stored as an index, so checking the condition at run time needs no search by name.
    out.parameter = c_.FindParameter(name);
    if (out.parameter < 0) {
      ctx_.Error("no parameter '" + name + "'; the transition is left out");
      ctx_.member.clear();
      return false;
    }
    static const char* const kTests[] = {"equals", "notEquals", "greater", "less"};
    const char* test = nullptr;
    for (const auto& [key, value] : c.items()) {
      if (key == "parameter") continue;
      const auto it =
          std::find_if(std::begin(kTests), std::end(kTests), [&](const char* k) { return key == k; });
      // One condition holds at most one test: "less" beside "greater" is refused just like an
      // unknown key. A range is written as two conditions, which must both hold.
      if (it == std::end(kTests) || test != nullptr) {
        ctx_.Error("condition on '" + name + "': unexpected key '" + key + "'; the transition is left out");
        ctx_.member.clear();
        return false;
      }
      test = *it;
    }
    // Null without a test, so the cases below compare the test's name before they touch the value.
    const json* value = test != nullptr ? &c[test] : nullptr;
    const std::string_view t = test != nullptr ? test : "";
    bool ok = false;
    switch (c_.parameters[static_cast<size_t>(out.parameter)].type) {
      case AnimatorParameterType::Trigger:
        out.mode = AnimatorConditionMode::If;
        // A trigger is tested by naming it alone. It shares its mode with a true bool, as both are
        // kept in the same field at run time.
        ok = test == nullptr;
        break;
      case AnimatorParameterType::Bool:
        if (test == nullptr) {
          out.mode = AnimatorConditionMode::If;
          ok = true;
        } else if (t == "equals" && value->is_boolean()) {
          // The wanted value goes into the mode, so "equals": false becomes IfNot and no value
          // needs storing.
          out.mode = value->get<bool>() ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot;
          ok = true;
        }
        break;
      case AnimatorParameterType::Float:
        if ((t == "greater" || t == "less") && value->is_number()) {
          out.mode = t == "greater" ? AnimatorConditionMode::Greater : AnimatorConditionMode::Less;
          out.threshold = value->get<float>();
          ok = true;
        }
        break;
      case AnimatorParameterType::Int:
        // The limit may have a fraction even for an int: "greater" 2.5 holds from 3 upwards.
        if ((t == "greater" || t == "less") && value->is_number()) {
          out.mode = t == "greater" ? AnimatorConditionMode::Greater : AnimatorConditionMode::Less;
          out.threshold = value->get<float>();
          ok = true;
        } else if ((t == "equals" || t == "notEquals") && value->is_number_integer()) {
          out.mode = t == "equals" ? AnimatorConditionMode::Equals : AnimatorConditionMode::NotEquals;
          out.intThreshold = value->get<int>();
          ok = true;
        }
        break;
    }
    if (!ok) {
      // Indexed by the parameter's type, so the texts must stay in the order of
      // AnimatorParameterType.
      static const char* const kAllowed[] = {
          "a float takes \"greater\" or \"less\" and a number",
          "an int takes \"greater\", \"less\", \"equals\" or \"notEquals\" and a whole number",
          "a bool takes nothing (true) or \"equals\" and true or false", "a trigger takes nothing"};
      ctx_.Error("condition on '" + name +
                 "': " + kAllowed[static_cast<int>(c_.parameters[static_cast<size_t>(out.parameter)].type)] +
                 "; the transition is left out");
    }
    ctx_.member.clear();
    return ok;
  }

  void ReadHook(const json& h, AnimatorState& state) {
    if (!h.is_object() || !h.contains("type") || !h["type"].is_string()) {
      ctx_.member = "hooks";
      ctx_.Error("a hook needs a \"type\": the name of a hook class");
      ctx_.member.clear();
      return;
    }
    const std::string typeName = h["type"].get<std::string>();
    const StateHookType* type = FindStateHookType(typeName);
    if (type == nullptr) {
      ctx_.member = "hooks";
      ctx_.Error("unknown hook class '" + typeName + "'");
      ctx_.member.clear();
      return;
    }
    // The prototype starts with the values a new hook of the class has, and the members given in
    // the data then replace them. Animators never run this hook; they get copies from
    // CopyStateHook.
    StateHookPrototype prototype{type, type->make()};
    // A field may belong to a base class of the hook, so the callback finds the members by the
    // class that declares the field. "type" is named apart because it picks the class and is not a
    // field.
    ReadMembers(*type->type, h, ctx_,
                [](const TypeInfo& declaring, void* hook) {
                  return FindStateHookType(declaring.name)->members(static_cast<StateHook*>(hook));
                },
                prototype.values.get(), {"type"});
    // Controller data is shared by every animator; it cannot point into one scene.
    for (const auto& r : ctx_.references)
      ctx_.problems.push_back({r.where, "a hook field cannot refer to scene objects"});
    // Emptied so that the next hook does not report these again. The hook itself is kept.
    ctx_.references.clear();
    state.hooks.push_back(std::move(prototype));
  }

  AnimatorController& c_;
  ReadContext& ctx_;
};

}  // namespace

std::shared_ptr<const AnimatorController> ReadAnimatorController(
    const std::filesystem::path& file, std::string name, std::vector<ReadContext::Problem>& problems) {
  ReadContext ctx;
  std::shared_ptr<AnimatorController> controller;
  if (const auto doc = ReadJsonObject(file, ctx)) {
    // Built as a changeable object and handed out as const, because every animator with this
    // controller shares it.
    controller = std::make_shared<AnimatorController>();
    controller->name = std::move(name);
    ControllerReader(*controller, ctx).Read(*doc);
  }
  // Passed on for a null result too, so the caller can learn why the file gave nothing.
  problems.insert(problems.end(), ctx.problems.begin(), ctx.problems.end());
  return controller;
}

// Gives an animator a hook of its own, so that what the hook remembers is not shared with others.
// Only the fields known to reflection are copied; other members start as make() leaves them.
std::unique_ptr<StateHook> CopyStateHook(const StateHookPrototype& prototype) {
  std::unique_ptr<StateHook> hook = prototype.type->make();
  std::vector<std::pair<const FieldInfo*, const TypeInfo*>> fields;
  prototype.type->type->AllFields(fields);
  const CopyContext none;
  for (const auto& [f, declaring] : fields) {
    // Each field's address is worked out from the members of the class that declares it, which for
    // an inherited field is not the hook's own class. It is done separately for the new hook and
    // the prototype.
    const StateHookType* as = FindStateHookType(declaring->name);
    f->type->Copy(f->Address(as->members(hook.get())), f->Address(as->members(prototype.values.get())), none);
  }
  return hook;
}

}  // namespace fennec
