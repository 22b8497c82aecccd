#pragma once

#include <cstddef>

namespace fennec::test {

// Counts the heap allocations made on this thread while it lives (the test binary
// replaces the global operator new to count them). Scopes nest.
class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;
  size_t allocations() const;

 private:
  size_t start_;
};

}  // namespace fennec::test
