#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_asset.h"
#include "platform/animation/animator_parameter_type.h"
#include "platform/animation/state_hook.h"
#include "platform/reflection/value_type.h"

namespace fennec {

// The definition of an animation state machine, read from content/animators/NAME.json
// (docs/scene-format.md, "Animator controllers"). It is shared, read-only, by every
// animator that plays it; the run-time state lives in each Animator. Every default of
// the data format is here.

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;  // bools; triggers always start unset
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEquals };

struct AnimatorCondition {
  int parameter = 0;  // index into AnimatorController::parameters
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;   // Greater, Less on floats and ints
  int intThreshold = 0;  // Equals, NotEquals on ints
};

struct AnimatorTransition {
  int to = 0;  // state index in the same layer
  std::vector<AnimatorCondition> conditions;
  // Normalised time of the source state from which the transition may fire; none: any
  // time. Never set on "any state" transitions.
  std::optional<float> exitTime;
  float duration = 0;  // seconds of cross-fade, in animator time
  // "Any state" transitions only: whether it may fire into the state already current.
  bool canTransitionToSelf = true;
};

// One hook of a state: its class and the field values the data gave, kept as a
// prototype that each animator copies.
struct StateHookPrototype {
  const StateHookType* type = nullptr;
  std::unique_ptr<StateHook> values;
};

struct AnimatorState {
  std::string name;
  float length = 1;  // seconds; always > 0
  float speed = 1;
  bool loop = false;
  std::vector<AnimatorTransition> transitions;  // tried in order
  std::vector<StateHookPrototype> hooks;        // called in order
};

struct AnimatorLayer {
  std::string name;
  int defaultState = 0;
  std::vector<AnimatorState> states;         // never empty
  std::vector<AnimatorTransition> anyState;  // tried before the current state's own
};

struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  // -1 when absent.
  int FindParameter(std::string_view parameter) const;
  int FindState(const AnimatorLayer& layer, std::string_view state) const;
};

// Reads a controller file. Problems (with the file and the place in it) go to
// `problems`; what is broken is left out and the rest still loads. Null only when the
// file cannot be read or is not a JSON object.
std::shared_ptr<const AnimatorController> ReadAnimatorController(const std::filesystem::path& file,
                                                                 std::string name,
                                                                 std::vector<ReadContext::Problem>& problems);

// Makes a hook of the prototype's class with the prototype's field values.
std::unique_ptr<StateHook> CopyStateHook(const StateHookPrototype& prototype);

}  // namespace fennec
