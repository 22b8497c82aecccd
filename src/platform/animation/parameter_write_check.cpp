/*
 * Compares the parameter writes that types declare with the types a controller gives those
 * parameters, and turns each mismatch into a problem. One entry walks a tree of game objects, the
 * other walks the states of a controller, and both hand their pairs to Check. The set of reported
 * keys lasts as long as the checker object, so scenes checked with the same one share it.
 */
#include "platform/animation/parameter_write_check.h"

#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/scene/game_object.h"

namespace fennec {

void ParameterWriteCheck::Check(const AnimatorController& controller, const TypeInfo& writer,
                                const std::string& where, std::vector<ReadContext::Problem>& out) {
  std::vector<const ParameterWrite*> writes;
  writer.AllParameterWrites(writes);
  for (const ParameterWrite* w : writes) {
    const int i = controller.FindParameter(w->name);
    if (i < 0) continue;
    const AnimatorParameterType declared = controller.parameters[static_cast<size_t>(i)].type;
    if (declared == w->type) continue;
    // The place is not part of the key, so only the first place where a mismatch turns up is
    // named. The newlines keep the three names apart: "ab" and "c" must not give the same key as
    // "a" and "bc".
    if (!reported_.insert(controller.name + '\n' + writer.name + '\n' + w->name).second) continue;
    out.push_back({where, "animator controller \"" + controller.name + "\": " + writer.name + " writes \"" +
                              w->name + "\" as " + std::string(DescribeParameterType(w->type)) +
                              ", the controller has it as " + std::string(DescribeParameterType(declared))});
  }
}

void ParameterWriteCheck::CheckTree(const GameObject& root, const std::string& file,
                                    std::vector<ReadContext::Problem>& out) {
  for (size_t i = 0; i < root.componentCount(); ++i) {
    const auto* animator = dynamic_cast<const Animator*>(&root.component(i));
    if (animator == nullptr || animator->controller.data == nullptr) continue;
    // The writer may sit before or after the animator, so the whole component list is tried for
    // each animator.
    for (size_t j = 0; j < root.componentCount(); ++j)
      Check(*animator->controller.data, root.component(j).type(), file + ": " + root.path(), out);
  }
  for (size_t i = 0; i < root.childCount(); ++i) CheckTree(root.child(i), file, out);
}

void ParameterWriteCheck::CheckHooks(const AnimatorController& controller, const std::string& file,
                                     std::vector<ReadContext::Problem>& out) {
  for (const AnimatorLayer& layer : controller.layers) {
    for (const AnimatorState& state : layer.states) {
      for (const StateHookPrototype& hook : state.hooks) {
        if (hook.type != nullptr && hook.type->type != nullptr)
          Check(controller, *hook.type->type, file + ": " + layer.name + "/" + state.name, out);
      }
    }
  }
}

}  // namespace fennec
