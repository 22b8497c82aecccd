#pragma once

#include <string_view>

namespace fennec {

// The kinds of parameter an animation state machine has. Here on its own so that the
// registry can carry the parameters a component writes (TypeBuilder::WritesParameter)
// without knowing the rest of the animation code.
enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// "a float", "an int", "a bool", "a trigger": for messages.
constexpr std::string_view DescribeParameterType(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "a float";
    case AnimatorParameterType::Int:
      return "an int";
    case AnimatorParameterType::Bool:
      return "a bool";
    case AnimatorParameterType::Trigger:
      return "a trigger";
  }
  return "a parameter";
}

}  // namespace fennec
