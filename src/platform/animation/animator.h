#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/animation/state_hook.h"
#include "platform/scene/component.h"

namespace fennec {

enum class AnimatorUpdateMode {
  Normal,        // game time: slowed and stopped by the time scale
  UnscaledTime,  // real time: runs on while the game is paused
};

// An animation state machine playing a controller of the content. Game code writes
// parameters and plays states; the machine advances once a frame, after the update
// pass (AnimationSystem), takes the transitions whose conditions hold and calls the
// hooks of the states it enters, stays in and leaves. docs/animation.md tells the order.
//
// Parameters and states are named; a name the controller lacks is ignored (a read
// gives the type's zero), so that optional animation parts degrade silently. A write of
// a parameter the controller has with another type is ignored too, but logged the
// first time for each parameter: that is a fault of the content or the code.
// A disabled animator, or one on an inactive object, keeps its state and parameters
// and neither advances nor calls hooks until it is enabled again.
class Animator : public Component {
 public:
  // ---- level data ----
  AnimatorControllerAsset controller;
  // Multiplies the advance of every layer; 0 holds the machine still (hooks still get
  // their updates).
  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  // ---- parameters ----
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetBool(std::string_view name, bool value);
  // A trigger stays set until a transition that tests it fires (which consumes it) or
  // until ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  // Bools, and triggers (whether set).
  bool GetBool(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // ---- states ----
  // Makes `state` current at the next advance (this frame's, when asked before it): the
  // current state's exit hooks run, then the new state's enter hooks. Without a time it
  // does nothing when the state is already current; with one it restarts the state at
  // that normalised time. layer -1: the first layer that has such a state. An unknown
  // state is ignored. The last request before an advance wins.
  void Play(std::string_view state, int layer = -1, std::optional<float> normalizedTime = std::nullopt);
  // The current state of `layer`; before the first advance, the default state at 0.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // A cross-fade is running; the layer takes no transition until it ends.
  bool IsInTransition(int layer) const;
  int layerCount() const;

  // ---- for the engine ----
  // One step of `seconds` (of the clock the update mode picks). AnimationSystem calls it.
  void Advance(float seconds);
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
    bool mismatchReported = false;  // a write of another type was logged
  };
  struct Layer {
    int state = 0;
    double time = 0;       // normalised time of `state`
    bool entered = false;  // the enter hooks of `state` have run
    float blendLeft = 0;   // seconds of cross-fade still to run
    int pending = -1;      // a Play waiting for the next advance
    std::optional<float> pendingTime;
    // hooks[state][i]: this animator's own copies.
    std::vector<std::vector<std::unique_ptr<StateHook>>> hooks;
  };
  enum class Call { Enter, Update, Exit };

  // Builds the run-time state when the `controller` field changed (or was never
  // built). Reads call it too, so the members below are mutable: they are a cache of
  // what the field names, built on first use.
  void Sync() const;
  const AnimatorController* Controller() const { return built_.get(); }
  // For reads: a bool read also reads a trigger (whether it is set).
  const Value* Find(std::string_view name, AnimatorParameterType type) const;
  // For writes, of exactly `type`; a parameter of another type is logged (once).
  Value* Written(std::string_view name, AnimatorParameterType type);
  // False when the animator stopped being able to run during a hook (disabled, its
  // object deactivated, destroyed or its controller replaced).
  bool Dispatch(int layer, int state, double normalizedTime, Call call);
  bool StillRunning() const;
  bool ChangeState(int layer, int to, double time, float blend);
  bool Ready(const AnimatorTransition& t, const AnimatorLayer& def, int current, bool fromAnyState,
             double before, double now) const;
  AnimatorStateInfo Info(int layer, int state) const;

  mutable std::shared_ptr<const AnimatorController> built_;
  mutable std::vector<Value> values_;
  mutable std::vector<Layer> layers_;
  int dispatching_ = 0;  // hooks are running: the run-time state must not be rebuilt
};

}  // namespace fennec
