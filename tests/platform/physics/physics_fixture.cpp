/*
 * Fills in the probe and the builders that the physics tests share. Each contact call becomes one
 * line of text in the probe's calls and, when journal is set, in the journal too. Box and Body
 * both start from the named object that Place makes and add a component to it.
 */
#include "physics_fixture.h"

#include <algorithm>

#include "platform/reflection/reflect.h"

namespace fennec::test {
namespace {
const bool kRegistered = RegisterComponent<ContactProbe>("ContactProbe", [](auto&) {});
}  // namespace

std::vector<std::string>* ContactProbe::journal = nullptr;

// The added space makes "TriggerEnter" match "TriggerEnter Zone", while "TriggerExit Crate" does
// not match "TriggerExit Crate2".
int ContactProbe::Count(const std::string& call) const {
  return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
    return c == call || c.starts_with(call + " ");
  }));
}

void ContactProbe::Note(const char* hook, Collider2D& other) {
  calls.push_back(std::string(hook) + " " + other.gameObject().name());
  if (journal != nullptr) journal->push_back(gameObject().name() + " " + calls.back());
}

void ContactProbe::NoteCollision(const char* hook, Collision2D& c) {
  Note(hook, c.collider());
  EXPECT_EQ(&c.otherCollider().gameObject(), &gameObject()) << "the receiving side's own collider";
  lastContactCount = c.contactCount();
  // An exit carries no contacts, so contact(0) is read only when the count allows it.
  lastNormal = c.contactCount() > 0 ? c.contact(0).normal : Vector2{};
  lastRelativeVelocity = c.relativeVelocity();
}

GameObject& PhysicsTest::Place(const std::string& name, Vector2 at) {
  GameObject& o = engine->CreateObject(name);
  o.transform().SetPosition(Vector3(at));
  return o;
}

GameObject& PhysicsTest::Body(const std::string& name, Vector2 at, RigidbodyType2D type, float gravityScale) {
  GameObject& o = Place(name, at);
  auto& rb = o.AddComponent<Rigidbody2D>();
  rb.bodyType = type;
  rb.gravityScale = gravityScale;
  return o;
}

GameObject& PhysicsTest::Box(const std::string& name, Vector2 at, Vector2 size, bool trigger) {
  GameObject& o = Place(name, at);
  auto& box = o.AddComponent<BoxCollider2D>();
  box.size = size;
  box.isTrigger = trigger;
  return o;
}

}  // namespace fennec::test
