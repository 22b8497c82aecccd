/*
 * Runs a layered state machine over shared, read-only controller data, keeping each animator's
 * values, current states and hook copies in a cache that is rebuilt when the controller field
 * changes. Parameter writes and Play requests only leave a mark; Advance acts on them. For each
 * layer it applies a pending request, or runs enter hooks still owed, or else moves the time on,
 * runs the update hooks and looks for a transition. A hook may disable the animator or replace its
 * controller, so a false result from Dispatch ends the whole advance. The rest shows the
 * parameters to tools as one JSON object and registers the component.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/animation/animation_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/reflection/reflect.h"

namespace fennec {

// ---- lifecycle ----

void Animator::Awake() { Sync(); }

void Animator::OnEnable() {
  if (auto* s = engine().system<AnimationSystem>()) s->Add(*this);
}

void Animator::OnDisable() {
  if (auto* s = engine().system<AnimationSystem>()) s->Remove(*this);
}

void Animator::Sync() const {
  // While hooks run the rebuild waits, even if the field already names another controller, because
  // Dispatch and Advance hold references into layers_. Until then reads and writes go to the old
  // controller's values.
  if (built_ == controller.data || dispatching_ > 0) return;
  built_ = controller.data;
  values_.clear();
  // No exit hook is called for the states dropped here.
  layers_.clear();
  if (built_ == nullptr) return;
  for (const AnimatorParameter& p : built_->parameters)
    values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
  for (const AnimatorLayer& def : built_->layers) {
    Layer& l = layers_.emplace_back();
    l.state = def.defaultState;
    // One list per state, index for index with def.states, so that Dispatch finds hooks by state
    // number. The layer is not marked as entered, so the default state's enter hooks wait for the
    // first advance.
    l.hooks.resize(def.states.size());
    for (size_t s = 0; s < def.states.size(); ++s) {
      for (const StateHookPrototype& p : def.states[s].hooks) l.hooks[s].push_back(CopyStateHook(p));
    }
  }
}

// ---- parameters ----

const Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type) const {
  Sync();
  if (built_ == nullptr) return nullptr;
  const int i = built_->FindParameter(name);
  if (i < 0) return nullptr;
  const AnimatorParameterType t = built_->parameters[static_cast<size_t>(i)].type;
  // A trigger can be read as a bool, but an int cannot be read as a float: such a read gives null,
  // which the getters turn into zero without a warning.
  const bool fits = t == type || (type == AnimatorParameterType::Bool && t == AnimatorParameterType::Trigger);
  return fits ? &values_[static_cast<size_t>(i)] : nullptr;
}

Animator::Value* Animator::Written(std::string_view name, AnimatorParameterType type) {
  Sync();
  if (built_ == nullptr) return nullptr;
  const int i = built_->FindParameter(name);
  if (i < 0) return nullptr;
  const AnimatorParameter& p = built_->parameters[static_cast<size_t>(i)];
  Value& v = values_[static_cast<size_t>(i)];
  if (p.type == type) return &v;
  // The write is lost either way; saying so once per parameter shows the mismatch
  // without flooding the log from a write made every frame.
  if (!v.mismatchReported) {
    // The mark lives with the value, so a rebuild for another controller lets the warning appear
    // again.
    v.mismatchReported = true;
    log::Warning("Animator on '%s': \"%s\" is %s parameter of controller \"%s\"; %s write of it is ignored",
                 gameObject().path().c_str(), p.name.c_str(), DescribeParameterType(p.type).data(),
                 built_->name.c_str(), DescribeParameterType(type).data());
  }
  return nullptr;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Value* v = Written(name, AnimatorParameterType::Float)) v->f = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (Value* v = Written(name, AnimatorParameterType::Int)) v->i = value;
}
void Animator::SetBool(std::string_view name, bool value) {
  // Only a real bool: a trigger is set with SetTrigger.
  if (Value* v = Written(name, AnimatorParameterType::Bool)) v->b = value;
}
void Animator::SetTrigger(std::string_view name) {
  if (Value* v = Written(name, AnimatorParameterType::Trigger)) v->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Value* v = Written(name, AnimatorParameterType::Trigger)) v->b = false;
}
float Animator::GetFloat(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::Float);
  return v != nullptr ? v->f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::Int);
  return v != nullptr ? v->i : 0;
}
bool Animator::GetBool(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::Bool);
  return v != nullptr && v->b;
}
bool Animator::HasParameter(std::string_view name) const {
  Sync();
  return built_ != nullptr && built_->FindParameter(name) >= 0;
}

// ---- states ----

void Animator::Play(std::string_view state, int layer, std::optional<float> normalizedTime) {
  Sync();
  if (built_ == nullptr) return;
  // The first layer that has the state takes the request and ends the search. A layer number out
  // of range matches nothing.
  for (int l = 0; l < layerCount(); ++l) {
    if (layer >= 0 && l != layer) continue;
    const int s = built_->FindState(built_->layers[static_cast<size_t>(l)], state);
    if (s < 0) continue;
    // Only noted here, so a hook can call Play without starting a state change in the middle of
    // the hooks being run. Each layer holds one request, so requests on different layers do not
    // replace each other.
    layers_[static_cast<size_t>(l)].pending = s;
    layers_[static_cast<size_t>(l)].pendingTime = normalizedTime;
    return;
  }
}

int Animator::layerCount() const {
  Sync();
  // Being 0 without a controller, this makes the range checks of the callers fail before they
  // index anything.
  return built_ != nullptr ? static_cast<int>(layers_.size()) : 0;
}

AnimatorStateInfo Animator::Info(int layer, int state) const {
  // Both indices must be in range and a controller built; the time is left at 0 for the caller to
  // fill in.
  const AnimatorState& s = built_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
  return {s.name, s.length, s.speed, s.loop, 0};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  const Layer& l = layers_[static_cast<size_t>(layer)];
  AnimatorStateInfo info = Info(layer, l.state);
  // The time is never wrapped, so a looping state at 3.25 is a quarter into its fourth round. It
  // is kept as a double so that small steps still count after many rounds, and narrowed only for
  // the caller.
  info.normalizedTime = static_cast<float>(l.time);
  return info;
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].blendLeft > 0;
}

// ---- advancing ----

bool Animator::StillRunning() const { return isActiveAndEnabled() && built_ == controller.data; }

bool Animator::Dispatch(int layer, int state, double normalizedTime, Call call) {
  AnimatorStateInfo info = Info(layer, state);
  info.normalizedTime = static_cast<float>(normalizedTime);
  // Holds off Sync, so that a parameter read or write made by a hook cannot free the hook list
  // being walked.
  ++dispatching_;
  // By index: the list is never changed while hooks run (Sync waits).
  auto& hooks = layers_[static_cast<size_t>(layer)].hooks[static_cast<size_t>(state)];
  bool running = true;
  for (size_t i = 0; i < hooks.size() && running; ++i) {
    StateHook& h = *hooks[i];
    switch (call) {
      case Call::Enter:
        h.OnStateEnter(*this, info, layer);
        break;
      case Call::Update:
        h.OnStateUpdate(*this, info, layer);
        break;
      case Call::Exit:
        h.OnStateExit(*this, info, layer);
        break;
    }
    // Checked after each hook, so the remaining ones are skipped once the animator cannot go on. A
    // replaced controller shows as a difference from built_, since no rebuild can have happened
    // yet.
    running = StillRunning();
  }
  --dispatching_;
  return running;
}

bool Animator::ChangeState(int layer, int to, double time, float blend) {
  Layer& l = layers_[static_cast<size_t>(layer)];
  // Saved before the layer is overwritten, so that the exit hooks are told the old state and the
  // time it had reached.
  const int from = l.state;
  const double fromTime = l.time;
  const bool wasEntered = l.entered;
  // The new state is in place before any hook runs, so that a hook that switches the
  // animator off leaves it consistent: the enter hooks then run at the next advance.
  l.state = to;
  l.time = time;
  l.entered = false;
  l.blendLeft = blend;
  // A state whose enter hooks never ran gets no exit hooks either.
  if (wasEntered && !Dispatch(layer, from, fromTime, Call::Exit)) return false;
  // Set before the enter hooks run: if one of them stops the animator, the ones after it are not
  // made up for later.
  l.entered = true;
  return Dispatch(layer, to, time, Call::Enter);
}

bool Animator::Ready(const AnimatorTransition& t, const AnimatorLayer& def, int current, bool fromAnyState,
                     double before, double now) const {
  // A transition from any state would otherwise restart its own target for as long as its
  // conditions hold.
  if (fromAnyState && !t.canTransitionToSelf && t.to == current) return false;
  if (t.exitTime) {
    const double e = *t.exitTime;
    const AnimatorState& s = def.states[static_cast<size_t>(current)];
    bool due;
    // With e = 0.75, a step from 0.70 to 0.80 takes the floor from -1 to 0 and is due; 0.80 to
    // 0.90 stays at 0 and is not; 1.70 to 1.80 is due again. The slack lets a time just short of
    // the mark count as having reached it.
    if (s.loop && e < 1) {
      // Once in every loop, when the time passes k + e.
      due = std::floor(now - e + kPlaybackSlack) > std::floor(before - e + kPlaybackSlack);
    } else if (s.loop) {
      // An exit time of 1 or more in a loop is due only in the step that crosses it: with e = 2,
      // going from 1.9 to 2.1 is due, going on to 2.3 is not.
      due = before + kPlaybackSlack < e && now + kPlaybackSlack >= e;
    } else {
      due = now + kPlaybackSlack >= e;  // a state that does not loop stays past its end
    }
    // In a loop the conditions must hold in the very step that crosses the exit time. Without a
    // loop they may come true any time after it.
    if (!due) return false;
  }
  // All conditions must hold. An empty list passes, which leaves the decision to the exit time.
  for (const AnimatorCondition& c : t.conditions) {
    const Value& v = values_[static_cast<size_t>(c.parameter)];
    const bool isInt =
        built_->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Int;
    const float number = isInt ? static_cast<float>(v.i) : v.f;
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        holds = v.b;
        break;
      case AnimatorConditionMode::IfNot:
        holds = !v.b;
        break;
      case AnimatorConditionMode::Greater:
        holds = number > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        holds = number < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        // Compares the ints themselves, because a float cannot tell every pair of large ints
        // apart.
        holds = v.i == c.intThreshold;
        break;
      case AnimatorConditionMode::NotEquals:
        holds = v.i != c.intThreshold;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

void Animator::Advance(float seconds) {
  Sync();
  if (built_ == nullptr || !isActiveAndEnabled()) return;
  // The state's own speed is not in here yet, so a cross-fade, which counts down by this step,
  // does not depend on it.
  const double step = static_cast<double>(seconds) * speed;
  for (int li = 0; li < layerCount(); ++li) {
    Layer& l = layers_[static_cast<size_t>(li)];
    const AnimatorLayer& def = built_->layers[static_cast<size_t>(li)];
    if (l.pending >= 0) {
      const int to = l.pending;
      const std::optional<float> at = l.pendingTime;
      // Cleared before the change, so that a Play made by one of its hooks is kept for the next
      // advance.
      l.pending = -1;
      l.pendingTime.reset();
      // Asking for the state already running, without a time, falls through to a normal step.
      if (at || to != l.state || !l.entered) {
        if (!ChangeState(li, to, at.value_or(0.0f), 0)) return;
        // A layer that changes state on request spends no time in this advance; its first update
        // hooks come with the next one.
        continue;
      }
    }
    // Reached at the first advance after a build, and after an exit hook stopped the animator
    // halfway through a change.
    if (!l.entered) {
      l.entered = true;
      if (!Dispatch(li, l.state, l.time, Call::Enter)) return;
      continue;
    }
    const AnimatorState& s = def.states[static_cast<size_t>(l.state)];
    const double before = l.time;
    // Turns seconds into a share of the state's length: 0.1 s at state speed 2 in a state 0.5 s
    // long adds 0.4. The length must be above 0, which the controller reader sees to.
    l.time += step * s.speed / s.length;
    if (l.blendLeft > 0) l.blendLeft = std::max(0.0f, l.blendLeft - static_cast<float>(step));
    // The update hooks come before the transition check, so a parameter they set can cause a
    // transition in this same advance.
    if (!Dispatch(li, l.state, l.time, Call::Update)) return;
    if (l.blendLeft > 0) continue;
    const AnimatorTransition* chosen = nullptr;
    // Transitions from any state go before the state's own, and in each list the first that is
    // ready wins, so the order in the data is the priority.
    for (const AnimatorTransition& t : def.anyState) {
      if (Ready(t, def, l.state, true, before, l.time)) {
        chosen = &t;
        break;
      }
    }
    for (size_t i = 0; chosen == nullptr && i < s.transitions.size(); ++i) {
      if (Ready(s.transitions[i], def, l.state, false, before, l.time)) chosen = &s.transitions[i];
    }
    if (chosen == nullptr) continue;
    // Only the triggers of the chosen transition are used up. All layers share the values, so a
    // later layer no longer sees such a trigger in this advance. Clearing comes before the hooks
    // run, so a trigger they set again stays set.
    for (const AnimatorCondition& c : chosen->conditions) {
      if (built_->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
        values_[static_cast<size_t>(c.parameter)].b = false;
    }
    // The new state starts at 0; time run past the exit point is not carried over.
    if (!ChangeState(li, chosen->to, 0, chosen->duration)) return;
  }
}

namespace {

// An animator's parameters by name, as tools see and set them ("fennec sim --watch
// Thing:Animator.parameters.Speed"): a JSON object of each parameter's value, a trigger
// as whether it is set. Set, each parameter given takes the value by its own type: a
// number for a float, a whole number for an int, true or false for a bool, and for a
// trigger true sets it and false resets it.
struct ParameterValues {
  struct Entry {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float f = 0;
    int i = 0;
    bool b = false;
    bool given = false;  // read from outside, to be set
  };
  std::vector<Entry> entries;
};

ParameterValues ValuesOf(const Animator& a) {
  ParameterValues v;
  if (a.controller.data == nullptr) return v;
  for (const AnimatorParameter& p : a.controller.data->parameters) {
    ParameterValues::Entry& e = v.entries.emplace_back();
    e.name = p.name;
    e.type = p.type;
    // All three getters are asked; those that do not fit the type give zero, and reads log
    // nothing.
    e.f = a.GetFloat(p.name);
    e.i = a.GetInteger(p.name);
    e.b = a.GetBool(p.name);
  }
  return v;
}

void SetValues(Animator& a, const ParameterValues& v) {
  for (const ParameterValues::Entry& e : v.entries) {
    // Entries that only carry the present value are skipped, so setting one parameter leaves the
    // others alone.
    if (!e.given) continue;
    switch (e.type) {
      case AnimatorParameterType::Float:
        a.SetFloat(e.name, e.f);
        break;
      case AnimatorParameterType::Int:
        a.SetInteger(e.name, e.i);
        break;
      case AnimatorParameterType::Bool:
        a.SetBool(e.name, e.b);
        break;
      case AnimatorParameterType::Trigger:
        e.b ? a.SetTrigger(e.name) : a.ResetTrigger(e.name);
        break;
    }
  }
}

class ParameterValuesType final : public ValueType {
 public:
  std::string_view name() const override { return "animator parameters"; }
  bool Read(void* dst, const nlohmann::json& in, ReadContext& ctx) const override {
    if (!in.is_object()) {
      ctx.Error("expected an object of parameter values, got " + in.dump());
      return false;
    }
    // dst must already hold the controller's entries, since names and types are looked up there.
    // The work is done on a copy, so one bad key leaves every parameter as it was.
    ParameterValues v = *static_cast<const ParameterValues*>(dst);
    for (const auto& [key, value] : in.items()) {
      auto e = std::find_if(v.entries.begin(), v.entries.end(), [&](const auto& x) { return x.name == key; });
      if (e == v.entries.end()) {
        ctx.Error("no parameter '" + key + "'");
        return false;
      }
      // A context of its own catches the value type's message, so that it can be reported together
      // with the parameter's name.
      ReadContext inner;
      const bool fits =
          e->type == AnimatorParameterType::Float ? ValueTypeOf<float>().Read(&e->f, value, inner)
          : e->type == AnimatorParameterType::Int ? ValueTypeOf<int>().Read(&e->i, value, inner)
                                                  : ValueTypeOf<bool>().Read(&e->b, value, inner);
      // The message below takes the first inner problem, so a failed read must have reported one.
      if (!fits) {
        ctx.Error("parameter '" + key + "' is " + std::string(DescribeParameterType(e->type)) + ": " +
                  inner.problems.front().message);
        return false;
      }
      e->given = true;
    }
    *static_cast<ParameterValues*>(dst) = std::move(v);
    return true;
  }
  void Write(const void* src, nlohmann::json& out) const override {
    out = nlohmann::json::object();
    for (const auto& e : static_cast<const ParameterValues*>(src)->entries) {
      auto& slot = out[e.name];
      if (e.type == AnimatorParameterType::Float)
        ValueTypeOf<float>().Write(&e.f, slot);
      else if (e.type == AnimatorParameterType::Int)
        slot = e.i;
      else
        slot = e.b;
    }
  }
  void Copy(void* dst, const void* src, const CopyContext&) const override {
    *static_cast<ParameterValues*>(dst) = *static_cast<const ParameterValues*>(src);
  }
  // The names are the controller's: any one may be there.
  bool HasPart(std::string_view path) const override { return path.find('.') == std::string_view::npos; }
};

}  // namespace

template <>
struct ValueTypeFor<ParameterValues> {
  static const ValueType& Get() {
    static const ParameterValuesType type;
    return type;
  }
};

namespace {

const bool kEnumRegistered = RegisterEnum<AnimatorUpdateMode>(
    "AnimatorUpdateMode",
    {{"Normal", AnimatorUpdateMode::Normal}, {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});

const bool kRegistered = RegisterComponent<Animator>("Animator", [](auto& t) {
  t.Field("controller", &Animator::controller);
  t.Field("speed", &Animator::speed);
  t.Field("updateMode", &Animator::updateMode);
  // This property and the next have a getter only and give one entry per layer, in layer order.
  t.Property("currentStates", [](const Animator& a) {
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(a.layerCount()));
    for (int l = 0; l < a.layerCount(); ++l) names.emplace_back(a.GetCurrentAnimatorStateInfo(l).name);
    return names;
  });
  t.Property("normalizedTimes", [](const Animator& a) {
    std::vector<float> times;
    times.reserve(static_cast<size_t>(a.layerCount()));
    for (int l = 0; l < a.layerCount(); ++l) times.push_back(a.GetCurrentAnimatorStateInfo(l).normalizedTime);
    return times;
  });
  t.Property("parameters", &ValuesOf, &SetValues);
  t.Operation("SetTrigger", &Animator::SetTrigger);
  t.Operation("ResetTrigger", &Animator::ResetTrigger);
  // A lambda, because a pointer to Play would lose its default arguments; tools give just the
  // state, and layer and time stay at their defaults.
  t.Operation("Play", [](Animator& a, std::string_view state) { a.Play(state); });
});

}  // namespace
}  // namespace fennec
