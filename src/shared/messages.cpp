#include "shared/messages.h"

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace fennec {

int SendMessage(GameObject& object, std::string_view name, const Arg& arg) {
  int ran = 0;
  // By index: an operation may add components to the object.
  for (size_t i = 0; i < object.componentCount(); ++i) {
    Component& c = object.component(i);
    const TypeInfo* declaring = nullptr;
    if (const OperationInfo* op = c.type().FindOperation(name, &declaring)) {
      if (op->Invoke(declaring->fromComponent(&c), arg)) ++ran;
    }
  }
  return ran;
}

}  // namespace fennec
