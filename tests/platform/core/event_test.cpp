/*
 * Checks that a listener may remove and add listeners while Invoke is running, and that Invoke
 * itself allocates nothing.
 */
#include "platform/core/event.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/allocation_counter.h"

namespace fennec {
namespace {

TEST(Event, ListenersChangedWhileRaisingTakeEffectSafely) {
  Event<int> e;
  std::vector<std::string> calls;
  // Captured by reference because the first lambda is made before the second listener has an id.
  // The second Invoke passes the same id again, already gone by then.
  uint64_t second = 0;
  e.AddListener([&](int v) {
    calls.push_back("first " + std::to_string(v));
    e.RemoveListener(second);  // not called later this time
    e.AddListener([&](int w) { calls.push_back("added " + std::to_string(w)); });  // from the next
  });
  second = e.AddListener([&](int v) { calls.push_back("second " + std::to_string(v)); });
  e.Invoke(1);
  e.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "first 2", "added 2"}));
  EXPECT_EQ(e.listenerCount(), 3u);  // first, and the two it added
}

TEST(Event, RaisingAllocatesNothing) {
  Event<float> e;
  float sum = 0;
  for (int i = 0; i < 4; ++i) e.AddListener([&](float v) { sum += v; });
  // Counts from here, leaving out what AddListener needed.
  test::AllocationCounter count;
  for (int i = 0; i < 100; ++i) e.Invoke(1);
  EXPECT_EQ(count.allocations(), 0u);
  EXPECT_EQ(sum, 400);
}

}  // namespace
}  // namespace fennec
