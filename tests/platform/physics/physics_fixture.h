#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/box_collider_2d.h"
#include "platform/physics/capsule_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/edge_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/polygon_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "support/test_engine.h"

namespace fennec::test {

// Writes every contact callback it gets as "Hook Other", other being the other
// collider's object; for collisions also keeps the last Collision2D's numbers.
class ContactProbe : public Component {
 public:
  // When set, every call also goes here as "Self Hook Other", so that a test can read
  // what an object heard after it is gone.
  static std::vector<std::string>* journal;

  std::vector<std::string> calls;
  Vector2 lastNormal;
  int lastContactCount = -1;
  Vector2 lastRelativeVelocity;

  void OnTriggerEnter2D(Collider2D& other) override { Note("TriggerEnter", other); }
  void OnTriggerStay2D(Collider2D& other) override { Note("TriggerStay", other); }
  void OnTriggerExit2D(Collider2D& other) override { Note("TriggerExit", other); }
  void OnCollisionEnter2D(Collision2D& c) override { NoteCollision("CollisionEnter", c); }
  void OnCollisionStay2D(Collision2D& c) override { NoteCollision("CollisionStay", c); }
  void OnCollisionExit2D(Collision2D& c) override { NoteCollision("CollisionExit", c); }

  int Count(const std::string& call) const;
  std::vector<std::string> Take() { return std::exchange(calls, {}); }

 private:
  void Note(const char* hook, Collider2D& other);
  void NoteCollision(const char* hook, Collision2D& c);
};

// A world with one physics step per frame (frames of 0.02 s).
class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsWorld& world() { return *engine->system<PhysicsWorld>(); }
  void Step(int steps = 1) { engine.Run(steps, 0.02); }

  GameObject& Place(const std::string& name, Vector2 at);
  // An object at `at` with a Rigidbody2D of `type`.
  GameObject& Body(const std::string& name, Vector2 at, RigidbodyType2D type = RigidbodyType2D::Dynamic,
                   float gravityScale = 1);
  // An object at `at` with a box of `size` (a trigger when asked).
  GameObject& Box(const std::string& name, Vector2 at, Vector2 size, bool trigger = false);
  Rigidbody2D& BodyOf(GameObject& o) { return *o.GetComponent<Rigidbody2D>(); }

  TestEngine engine;
};

}  // namespace fennec::test
