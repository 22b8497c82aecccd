#include "platform/physics/contact_tracker.h"

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "platform/physics/collider_2d.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/physics_math.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/reflection/type_info.h"
#include "platform/scene/game_object.h"

namespace fennec {
namespace {

Collider2D& ColliderOf(const b2Fixture* f) {
  return *reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// The side with the smaller id reports the pair, so each pair is handled once a step.
bool Owns(const Collider2D& a, const Collider2D& b) { return a.instanceId() < b.instanceId(); }

uint32_t HookFlag(bool trigger, int kind) {
  static constexpr uint32_t kTrigger[] = {kHookTriggerEnter2D, kHookTriggerStay2D, kHookTriggerExit2D};
  static constexpr uint32_t kCollision[] = {kHookCollisionEnter2D, kHookCollisionStay2D,
                                            kHookCollisionExit2D};
  return trigger ? kTrigger[kind] : kCollision[kind];
}

}  // namespace

ColliderTouch* ContactTracker::Find(Collider2D& c, const Collider2D& other) {
  for (ColliderTouch& t : c.touches_) {
    if (t.other == &other) return &t;
  }
  return nullptr;
}

void ContactTracker::Erase(Collider2D& c, const Collider2D& other) {
  auto& list = c.touches_;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].other == &other) {
      list[i] = list.back();
      list.pop_back();
      return;
    }
  }
}

ColliderTouch* ContactTracker::FindOrAdd(Collider2D& a, Collider2D& b, bool trigger) {
  if (ColliderTouch* t = Find(a, b)) return t;
  // Room for the neighbours a collider usually has at once, taken on its first contact,
  // instead of growing one doubling at a time in the middle of play.
  constexpr size_t kUsualTouches = 8;
  for (Collider2D* c : {&a, &b}) spareTouches_.Give(c->touches_, kUsualTouches);
  b.touches_.push_back({&a, 0, 0, trigger, false});
  a.touches_.push_back({&b, 0, 0, trigger, false});
  return &a.touches_.back();
}

uint32_t ContactTracker::HooksHeard(Collider2D& c) const {
  if (c.heardStep_ == step_) return c.heardHooks_;
  auto hooksOf = [](const GameObject& o) {
    uint32_t hooks = 0;
    for (size_t i = 0; i < o.componentCount(); ++i) hooks |= o.component(i).type().hooks;
    return hooks;
  };
  c.heardHooks_ = hooksOf(c.gameObject());
  if (const Rigidbody2D* body = c.attachedRigidbody()) c.heardHooks_ |= hooksOf(body->gameObject());
  c.heardStep_ = step_;
  return c.heardHooks_;
}

bool ContactTracker::IsTouching(const ColliderTouch& t, uint64_t step) {
  return t.contacts > 0 || t.markedStep == step;
}

void ContactTracker::BeginContact(b2Contact* contact) { Count(contact, +1); }
void ContactTracker::EndContact(b2Contact* contact) { Count(contact, -1); }

void ContactTracker::Count(b2Contact* contact, int delta) {
  const b2Fixture* fa = contact->GetFixtureA();
  const b2Fixture* fb = contact->GetFixtureB();
  Collider2D& a = ColliderOf(fa);
  Collider2D& b = ColliderOf(fb);
  if (&a == &b) return;
  // An end for a pair already taken out (its collider left the world) is dropped.
  ColliderTouch* ta = delta > 0 ? FindOrAdd(a, b, fa->IsSensor() || fb->IsSensor()) : Find(a, b);
  ColliderTouch* tb = Find(b, a);
  if (ta == nullptr || tb == nullptr) return;
  ta->contacts = std::max(0, ta->contacts + delta);
  tb->contacts = ta->contacts;
}

void ContactTracker::MarkTouching(Collider2D& a, Collider2D& b, bool trigger) {
  ColliderTouch* ta = FindOrAdd(a, b, trigger);
  ta->markedStep = step_;
  if (ColliderTouch* tb = Find(b, a)) tb->markedStep = step_;
}

void ContactTracker::Dispatch(std::span<Collider2D* const> colliders) {
  // First decide every pair's event and drop the pairs that ended, with no game code
  // running; then deliver, checking each pair again, since callbacks change the world.
  events_.clear();
  for (Collider2D* c : colliders) {
    auto& list = c->touches_;
    for (size_t i = 0; i < list.size();) {
      ColliderTouch& t = list[i];
      Collider2D& o = *t.other;
      const ColliderTouch* m = Find(o, *c);
      if (!Owns(*c, o) || m == nullptr) {
        ++i;
        continue;
      }
      if (Touching(t)) {
        const bool stay = t.entered && m->entered;
        // Most pairs stay in touch with nobody listening: those are not even queued.
        const uint32_t stayHook = t.trigger ? kHookTriggerStay2D : kHookCollisionStay2D;
        if (!stay || ((HooksHeard(*c) | HooksHeard(o)) & stayHook) != 0)
          events_.push_back({c, &o, stay ? Kind::Stay : Kind::Enter, t.trigger});
        ++i;
        continue;
      }
      if (!t.entered && !m->entered) {
        events_.push_back({c, &o, Kind::EnterThenExit, t.trigger});
      } else {
        events_.push_back({c, &o, Kind::Exit, t.trigger, t.entered, m->entered});
      }
      Erase(o, *c);
      list[i] = list.back();
      list.pop_back();
    }
  }
  for (const Event& e : events_) Deliver(e);
}

size_t ContactTracker::TakeTouches(Collider2D& collider) {
  const size_t mark = taken_.size();
  for (const ColliderTouch& t : collider.touches_) {
    const ColliderTouch* m = Find(*t.other, collider);
    const bool otherEntered = m != nullptr && m->entered;
    if (t.entered || otherEntered) {
      taken_.push_back({&collider, t.other, Kind::Exit, t.trigger, t.entered, otherEntered});
    }
    Erase(*t.other, collider);
  }
  spareTouches_.Keep(collider.touches_);
  return mark;
}

void ContactTracker::DeliverTaken(size_t mark) {
  // Callbacks may take more colliders out; theirs go above ours and are gone again by
  // the time the call returns.
  const size_t end = taken_.size();
  for (size_t i = mark; i < end; ++i) {
    const Event e = taken_[i];
    Deliver(e);
  }
  taken_.resize(mark);
}

bool ContactTracker::IsTouchingLayers(const Collider2D& collider, LayerMask layers) const {
  for (const ColliderTouch& t : collider.touches_) {
    if (Touching(t) && layers.Contains(t.other->gameObject().layer())) return true;
  }
  return false;
}

void ContactTracker::Deliver(const Event& e) {
  switch (e.kind) {
    case Kind::Enter:
      // Each side is marked before its callbacks run, so that one of them taking the
      // collider out owes that side its exit.
      if (ColliderTouch* t = Find(*e.a, *e.b); t != nullptr && !t->entered) {
        t->entered = true;
        Send(0, e.trigger, *e.a, *e.b);
      }
      if (ColliderTouch* t = Find(*e.b, *e.a); t != nullptr && !t->entered) {
        t->entered = true;
        Send(0, e.trigger, *e.b, *e.a);
      }
      break;
    case Kind::Stay:
      if (const ColliderTouch* t = Find(*e.a, *e.b); t != nullptr && t->entered && Touching(*t))
        Send(1, e.trigger, *e.a, *e.b);
      if (const ColliderTouch* t = Find(*e.b, *e.a); t != nullptr && t->entered && Touching(*t))
        Send(1, e.trigger, *e.b, *e.a);
      break;
    case Kind::Exit:
      if (e.toA) Send(2, e.trigger, *e.a, *e.b);
      if (e.toB) Send(2, e.trigger, *e.b, *e.a);
      break;
    case Kind::EnterThenExit:
      Send(0, e.trigger, *e.a, *e.b);
      Send(0, e.trigger, *e.b, *e.a);
      Send(2, e.trigger, *e.a, *e.b);
      Send(2, e.trigger, *e.b, *e.a);
      break;
  }
}

void ContactTracker::Send(int kind, bool trigger, Collider2D& self, Collider2D& other) {
  Collision2D collision(other, self);
  if (!trigger) Describe(collision, kind != 2);
  SendTo(self.gameObject(), kind, trigger, other, collision);
  if (Rigidbody2D* body = self.attachedRigidbody();
      body != nullptr && &body->gameObject() != &self.gameObject())
    SendTo(body->gameObject(), kind, trigger, other, collision);
}

void ContactTracker::SendTo(GameObject& object, int kind, bool trigger, Collider2D& other,
                            Collision2D& collision) {
  const uint32_t flag = HookFlag(trigger, kind);
  // By index, re-checking the object each time: a callback may deactivate it or add
  // components to it.
  for (size_t i = 0; i < object.componentCount(); ++i) {
    if (!object.activeInHierarchy() || object.destroyQueued()) return;
    Component& c = object.component(i);
    if ((c.type().hooks & flag) == 0 || !c.enabled() || c.destroyQueued()) continue;
    if (trigger) {
      if (kind == 0)
        c.OnTriggerEnter2D(other);
      else if (kind == 1)
        c.OnTriggerStay2D(other);
      else
        c.OnTriggerExit2D(other);
    } else {
      if (kind == 0)
        c.OnCollisionEnter2D(collision);
      else if (kind == 1)
        c.OnCollisionStay2D(collision);
      else
        c.OnCollisionExit2D(collision);
    }
  }
}

void ContactTracker::Describe(Collision2D& collision, bool withContacts) {
  Collider2D& self = collision.otherCollider();
  Collider2D& other = collision.collider();
  const b2Body* selfBody = self.fixtures_.empty() ? nullptr : self.fixtures_.front()->GetBody();
  const b2Body* otherBody = other.fixtures_.empty() ? nullptr : other.fixtures_.front()->GetBody();
  if (selfBody == nullptr || otherBody == nullptr) return;
  collision.relativeVelocity_ =
      physics::FromB2(otherBody->GetLinearVelocity()) - physics::FromB2(selfBody->GetLinearVelocity());
  if (!withContacts) return;
  for (const b2ContactEdge* edge = selfBody->GetContactList(); edge != nullptr; edge = edge->next) {
    b2Contact* k = edge->contact;
    // A contact passing through a one-way platform is switched off: no collision.
    if (!k->IsTouching() || !k->IsEnabled()) continue;
    Collider2D& a = ColliderOf(k->GetFixtureA());
    Collider2D& b = ColliderOf(k->GetFixtureB());
    const bool selfIsA = &a == &self && &b == &other;
    if (!selfIsA && !(&a == &other && &b == &self)) continue;
    b2WorldManifold world;
    k->GetWorldManifold(&world);
    // Box2D's normal points from fixture A to B; ours from the other collider to this one.
    const Vector2 normal = physics::FromB2(selfIsA ? -world.normal : world.normal);
    collision.contactCount_ = k->GetManifold()->pointCount;
    for (int i = 0; i < collision.contactCount_; ++i) {
      collision.contacts_[i] = {physics::FromB2(world.points[i]), normal, world.separations[i]};
    }
    return;
  }
}

}  // namespace fennec
