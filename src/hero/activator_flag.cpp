/*
 * Finds a field by its registered name and later reads it straight from the component's memory.
 */
#include "hero/activator_flag.h"

#include "platform/reflection/reflect.h"
#include "platform/scene/game_object.h"

namespace fennec {

bool ActivatorFlag::Bind(GameObject* object) {
  component_ = nullptr;
  field_ = nullptr;
  declaring_ = nullptr;
  for (size_t i = 0; object != nullptr && i < object->componentCount(); ++i) {
    Component& c = object->component(i);
    const TypeInfo* declaring = nullptr;
    const FieldInfo* field = c.type().FindField("activated", &declaring);
    // A field of that name but another type is passed over, since activated() reads the memory as
    // a bool.
    if (field == nullptr || field->type != &ValueTypeOf<bool>()) continue;
    component_ = &c;
    field_ = field;
    declaring_ = declaring;
    return true;
  }
  return false;
}

bool ActivatorFlag::activated() const {
  Component* c = component_.get();
  if (c == nullptr || field_ == nullptr) return false;
  // The address counts from the declaring type, which may be a base of the component's own.
  return *static_cast<const bool*>(field_->Address(declaring_->fromComponent(c)));
}

}  // namespace fennec
