/*
 * Breaks an object in one call: sound, messages to its other components, explosion, removal and
 * broken pieces. A private flag makes later calls do nothing. The position is read once and shared
 * by the explosion and the pieces, so both appear where the object stood.
 */
#include "mechanisms/destoyed_object.h"

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/reflection/reflect.h"
#include "shared/messages.h"

namespace fennec {

void DestoyedObject::BreakIt() {
  if (AlreadyDestroing_) return;
  Random& random = engine().random();
  if (auto* sound = GetComponent<AudioSource>()) {
    // Volume and pitch vary a little, so that several breaking at once do not sound alike.
    sound->volume = random.Range(0.8f, 1.0f);
    sound->pitch = random.Range(1.0f, 2.0f);
    sound->Play();
  }
  // Raised before the messages go out, so a receiver that calls BreakIt again returns at once
  // instead of dropping the loot twice.
  AlreadyDestroing_ = true;
  SendMessage(gameObject(), messages::kUsedUp);
  SendMessage(gameObject(), messages::kDropItems);
  const Vector3 at = transform().position();
  if (GameObject* e = explosion.get()) engine().Instantiate(*e, at, Quaternion::Identity());
  // The lines below still read this object's transform and fields, so they rely on the removal
  // being queued rather than immediate.
  engine().Destroy(&gameObject());
  if (GameObject* bits = brokenbits.get()) {
    GameObject& pieces = engine().Instantiate(*bits, at, bits->transform().rotation());
    // The pieces take the object's own scale, so a stretched one breaks into pieces that fit it.
    pieces.transform().SetLocalScale(transform().localScale());
    for (size_t i = 0; i < pieces.childCount(); ++i) {
      auto* body = pieces.child(i).GetComponent<Rigidbody2D>();
      // Pieces without a body, or with a static one, stay where the template puts them.
      if (body == nullptr || body->bodyType == RigidbodyType2D::Static) continue;
      // The vertical range leans upward, from -5 to 10, so more pieces fly up than down.
      body->velocity = {random.Range(-2.0f, 2.0f), random.Range(-5.0f, 10.0f)};
      pieces.child(i).transform().SetEulerAngles({0, 0, static_cast<float>(random.Range(-30, 30))});
    }
  }
  if (GameObject* s = stone.get(); s != nullptr && dosmtwhenDestroy) {
    // A trigger no longer blocks other bodies, so whatever the circle held back can pass.
    if (auto* circle = s->GetComponent<CircleCollider2D>()) circle->isTrigger = true;
  }
}

namespace {

const bool kRegistered = RegisterComponent<DestoyedObject>("DestoyedObject", [](auto& t) {
  using D = DestoyedObject;
  t.Field("brokenbits", &D::brokenbits);
  t.Field("explosion", &D::explosion);
  t.Field("stone", &D::stone);
  t.Field("secretzone", &D::secretzone);
  t.Field("SelfDestroyable", &D::SelfDestroyable);
  t.Field("Multiple", &D::Multiple);
  t.Field("count", &D::count);
  t.Field("dosmtwhenDestroy", &D::dosmtwhenDestroy);
  t.Field("oilBarrel", &D::oilBarrel);
  t.Property("AlreadyDestroing", &D::AlreadyDestroing);
  t.Operation("BreakIt", &D::BreakIt);
});

}  // namespace
}  // namespace fennec
