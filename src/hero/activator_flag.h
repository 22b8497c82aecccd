#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

struct FieldInfo;
struct TypeInfo;

// The "activated" flag of an activator (a lever, a switch, a pick-up's interaction)
// that a watcher polls. It is read through the registry, so that a watcher works with
// whatever component carries the flag: the object is level data, the component on it
// the first one with a bool field "activated".
class ActivatorFlag {
 public:
  // Binds to the first component of `object` with the flag; false (and unbound) when
  // none has it or there is no object.
  bool Bind(GameObject* object);
  // The bound component, while it exists.
  Component* component() const { return component_.get(); }
  // The flag; false while unbound or once the component is gone.
  bool activated() const;

 private:
  Ref<Component> component_;
  const FieldInfo* field_ = nullptr;
  const TypeInfo* declaring_ = nullptr;
};

}  // namespace fennec
