#include "hero/take_sword.h"

#include "platform/reflection/reflect.h"
#include "shared/find_in_children.h"

namespace fennec {

void TakeSword::Deactivate() {
  isOpen = true;
  for (const char* part : {"sword", "Flare"}) {
    if (GameObject* o = FindInChildren(&gameObject(), part)) o->SetActive(false);
  }
  if (GameObject* t = SpiderTrigger.get()) t->SetActive(true);
}

namespace {

const bool kRegistered = RegisterComponent<TakeSword>("TakeSword", [](auto& t) {
  t.Field("SpiderTrigger", &TakeSword::SpiderTrigger);
  t.Field("QuestionBridge", &TakeSword::QuestionBridge);
  t.Field("QuestionAttack", &TakeSword::QuestionAttack);
  t.Field("BridgeCanSwipe", &TakeSword::BridgeCanSwipe);
  t.Field("Arrow", &TakeSword::Arrow);
  t.Field("isOpen", &TakeSword::isOpen);
  t.Field("canOpen", &TakeSword::canOpen);
  t.Operation("Deactivate", &TakeSword::Deactivate);
});

}  // namespace
}  // namespace fennec
