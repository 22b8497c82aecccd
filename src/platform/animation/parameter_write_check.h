#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/reflection/value_type.h"

namespace fennec {

class GameObject;
struct AnimatorController;

// Finds where code and animation data disagree on the type of a parameter: a known
// writer sets a parameter that the controller declares with another type, so that every
// such write would be lost at run time. The known writers are the types that say so in
// their registration (TypeBuilder::WritesParameter): the components on an Animator's
// object, and the state hooks of its controller. A parameter the controller lacks is
// not a disagreement (optional animation parts degrade silently).
class ParameterWriteCheck {
 public:
  // Every Animator with a controller in the tree under `root` (from `file`), against the
  // components on its object.
  void CheckTree(const GameObject& root, const std::string& file, std::vector<ReadContext::Problem>& out);
  // The state hooks of `controller` (read from `file`) against the controller itself.
  void CheckHooks(const AnimatorController& controller, const std::string& file,
                  std::vector<ReadContext::Problem>& out);

 private:
  void Check(const AnimatorController& controller, const TypeInfo& writer, const std::string& where,
             std::vector<ReadContext::Problem>& out);

  // Controller, writer and parameter already reported: one disagreement, however many
  // scenes repeat it, is one problem.
  std::set<std::string> reported_;
};

}  // namespace fennec
