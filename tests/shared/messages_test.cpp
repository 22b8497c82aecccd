/*
 * Checks that a message sent by name reaches the fitting components of an object and returns how
 * many ran it, without allocating. Also checks the search for a named object through a hierarchy,
 * including a null start.
 */
#include "shared/messages.h"

#include <gtest/gtest.h>

#include "shared/find_in_children.h"
#include "support/allocation_counter.h"
#include "support/reflection_fixtures.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

TEST(Messages, EveryComponentWithTheOperationRunsItInOrderAndOthersAreSkipped) {
  test::TestEngine engine;
  GameObject& o = engine->CreateObject("O");
  auto& a = o.AddComponent<test::Creature>();
  o.AddComponent<test::Target>();
  auto& d = o.AddComponent<test::Dragon>();  // inherits Hurt
  a.health.currentVal = d.health.currentVal = 50;

  EXPECT_EQ(SendMessage(o, "Hurt", 10.0f), 2);
  EXPECT_EQ(a.health.currentVal, 40);
  EXPECT_EQ(d.health.currentVal, 40);
  EXPECT_EQ(SendMessage(o, "Hurt", 3), 2);  // a whole number serves a float parameter
  EXPECT_EQ(a.lastArg, 3);
  EXPECT_EQ(SendMessage(o, "Roar"), 1);
  EXPECT_EQ(SendMessage(o, messages::kDestroyBullet), 0);          // nobody has it: nothing happens
  EXPECT_EQ(SendMessage(o, "Hurt", std::string_view("lots")), 0);  // an argument that does not fit
  // Only the two fitting Hurt calls, with 10 and 3, got here; the text argument was turned away
  // before the operation ran.
  EXPECT_EQ(a.calls, 2);
}

TEST(Messages, SendingAllocatesNothing) {
  test::TestEngine engine;
  GameObject& o = engine->CreateObject("O");
  o.AddComponent<test::Dragon>();
  // Counting starts after the setup but before the first send, so anything built lazily on first
  // use would show up too.
  test::AllocationCounter count;
  for (int i = 0; i < 100; ++i) SendMessage(o, "Roar");
  EXPECT_EQ(count.allocations(), 0u);
}

TEST(FindInChildren, FindsTheObjectItselfOrTheFirstDescendantDepthFirst) {
  test::TestEngine engine;
  GameObject& hero = engine->CreateObject("Hero");
  GameObject& body = engine->CreateObject("Body", &hero);
  GameObject& deep = engine->CreateObject("sword", &body);
  engine->CreateObject("sword", &hero);  // later in order than Body's subtree
  EXPECT_EQ(FindInChildren(&hero, "Hero"), &hero);
  // A breadth-first search would meet the hero's direct child of that name first; depth-first goes
  // through Body to the deeper one.
  EXPECT_EQ(FindInChildren(&hero, "sword"), &deep);
  EXPECT_EQ(FindInChildren(&hero, "nothing"), nullptr);
  EXPECT_EQ(FindInChildren(nullptr, "sword"), nullptr);
}

}  // namespace
}  // namespace fennec
