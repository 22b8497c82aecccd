#include "hero/enable_swipe_down.h"

#include "hero/swipe_down.h"
#include "platform/reflection/reflect.h"

namespace fennec {

void EnableSwipeDown::Start() {
  for (size_t i = 0; i < gameObject().componentCount() && activator == nullptr; ++i) {
    Component& c = gameObject().component(i);
    const TypeInfo* declaring = nullptr;
    const FieldInfo* field = c.type().FindField("activated", &declaring);
    if (field != nullptr && field->type == &ValueTypeOf<bool>()) {
      activator = &c;
      activated_ = field;
      declaring_ = declaring;
    }
  }
}

bool EnableSwipeDown::Activated() const {
  Component* c = activator.get();
  if (c == nullptr || activated_ == nullptr) return false;
  return *static_cast<const bool*>(activated_->Address(declaring_->fromComponent(c)));
}

void EnableSwipeDown::Update() {
  if (isOpen) return;
  canOpen = Activated();
  if (!canOpen) return;
  isOpen = true;
  if (SwipeDown* platform = swipeDownToEnable.get()) platform->SetEnabled(true);
}

namespace {

const bool kRegistered = RegisterComponent<EnableSwipeDown>("EnableSwipeDown", [](auto& t) {
  t.Field("swipeDownToEnable", &EnableSwipeDown::swipeDownToEnable);
  t.Field("isOpen", &EnableSwipeDown::isOpen);
  t.Field("canOpen", &EnableSwipeDown::canOpen);
});

}  // namespace
}  // namespace fennec
